/*
 * Turns package JSON into trees of UI elements and keeps loaded packages in a registry belonging
 * to the current world. LoadFromJson stores the component definitions as JSON and loads the
 * pictures at once; CreateObject later has a Builder walk one definition recursively, then makes a
 * second pass over the finished tree to apply controller pages and call OnConstructed. Components
 * of other packages are found through the registry and re-enter CreateObject, so nesting and
 * element counts live in a thread-local budget outside the Builder. Unknown names and types are
 * mostly answered with a warning and an empty or omitted element, so the rest still gets built.
 */
#include "engine/ui/UIPackage.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/AssetPackageSource.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGraph.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIList.h"
#include "engine/ui/UILoader.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIText.h"

namespace engine::ui {

using nlohmann::json;

namespace {

// Extensions are keyed by the full item address and held apart from the packages, so a creator can
// be registered before its package is loaded and stays when that package is removed.
struct Registry final : WorldService {
  std::map<std::string, std::shared_ptr<UIPackage>> packages;
  std::map<std::string, ElementCreator> extensions;
  // By default a package the asset system has added is built on first use.
  PackageSource source = &LoadPackageFromAssets;
};

Registry& TheRegistry() { return CurrentWorldService<Registry>(); }

// The root is level 0 and the check is "greater than", so levels 0 to 16 are built and level 17
// becomes an empty component.
constexpr int kMaxDepth = 16;

// One CreateObject and the packages it reaches share one depth and one budget
// of elements, so neither a component used many times over nor two packages
// that use each other can grow the tree without end.
struct BuildBudget {
  int activeBuilds = 0;  // CreateObject calls in progress, across packages
  int baseDepth = 0;     // the nesting at which the innermost package's build started
  int elements = 0;
  bool warned = false;
};

thread_local BuildBudget budget;

class BudgetScope {
 public:
  BudgetScope() {
    // Only the outermost build resets the budget; a nested one goes on counting in it. The
    // assignment overwrites the increment just made, which is why the new value starts with
    // activeBuilds at 1.
    if (budget.activeBuilds++ == 0) budget = BuildBudget{1, 0, 0, false};
  }
  ~BudgetScope() { --budget.activeBuilds; }
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;
};

// In nlohmann::json, find on a value that is not an object returns end(). These three readers
// therefore give the fallback for a missing key, for a value of the wrong type and for a parent
// that is no object.
float Num(const json& j, const char* key, float fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Str(const json& j, const char* key, const std::string& fallback = {}) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Bool(const json& j, const char* key, bool fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::optional<glm::vec2> Vec2(const json& v) {
  // A single number serves both axes, so "scale": 2 means (2, 2). Any other shape gives no value,
  // and the caller can keep what the element has.
  if (v.is_number()) return glm::vec2(v.get<float>());
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    return glm::vec2(v[0].get<float>(), v[1].get<float>());
  }
  return std::nullopt;
}

}  // namespace

// Builds the components of one package for one CreateObject call. Nested components of the same
// package go through the same Builder by recursion in Build, while those of another package get a
// Builder of their own.
class UIPackage::Builder {
 public:
  Builder(UIPackage& package) : package(package) {}

  void Warn(const std::string& message) const {
    Debug::LogWarning(fmt::format("UI package '{}': {}", package.name, message));
  }

  // Returns a component in every case, an empty one when the item is unknown, too deep or over the
  // budget, so callers use the result without a null check.
  UIComponentPtr Build(const std::string& item, int depth) {
    const json* def = nullptr;
    if (package.components && package.components->contains(item)) def = &(*package.components)[item];
    if (!def || !def->is_object()) {
      Warn(fmt::format("no component named '{}'", item));
      auto empty = std::make_shared<UIComponent>();
      empty->SetName(item);
      return empty;
    }
    // depth counts the levels inside this Builder, and baseDepth those already used by the
    // packages around it.
    if (depth + budget.baseDepth > kMaxDepth) {
      Warn(fmt::format("component '{}' nests deeper than {} levels (does it contain itself?)", item, kMaxDepth));
      return std::make_shared<UIComponent>();
    }
    // BuildChild has already taken one element for the entry that names a nested component, so
    // such a component costs two from the budget and the root costs one.
    if (!TakeElement(item)) return std::make_shared<UIComponent>();
    const std::string url = package.ItemURL(item);
    const std::string kind = Str(*def, "kind", "component");
    UIComponentPtr object;
    // A registered extension decides the class before "kind" is looked at. A creator that returns
    // null falls back to the class for the kind.
    if (auto it = TheRegistry().extensions.find(url); it != TheRegistry().extensions.end() && it->second) {
      object = it->second();
    }
    if (!object) {
      if (kind == "button")
        object = std::make_shared<UIButton>();
      else if (kind == "progressBar")
        object = std::make_shared<UIProgressBar>();
      else {
        if (kind != "component") Warn(fmt::format("component '{}' has unknown kind '{}'", item, kind));
        object = std::make_shared<UIComponent>();
      }
    } else if ((kind == "button" && !dynamic_cast<UIButton*>(object.get())) ||
               (kind == "progressBar" && !dynamic_cast<UIProgressBar*>(object.get()))) {
      Warn(fmt::format("the extension class of '{}' is not a {}; its {} behaviour is lost", item, kind, kind));
    }
    object->SetName(item);
    object->SetResourceURL(url);
    object->SetSize(Num(*def, "width", 100), Num(*def, "height", 100));
    if (auto it = def->find("pivot"); it != def->end()) {
      if (auto v = Vec2(*it)) object->SetPivot(*v);
    }
    object->SetOpaque(Bool(*def, "opaque", false));
    object->SetClipChildren(Bool(*def, "clip", false));

    // The order matters: gears and related buttons look up controllers of this component by name
    // while children are built, and transitions look up both controllers and children. ApplyKind
    // comes last, when the parts it may act on are in place.
    if (auto it = def->find("controllers"); it != def->end() && it->is_array()) {
      for (const json& c : *it) BuildController(*object, c, item);
    }
    if (auto it = def->find("children"); it != def->end() && it->is_array()) {
      for (const json& c : *it) BuildChild(*object, c, depth, item);
    }
    if (auto it = def->find("transitions"); it != def->end() && it->is_array()) {
      for (const json& t : *it) BuildTransition(*object, t, item);
    }
    ApplyKind(*object, *def);
    return object;
  }

  // Settings of the button and progress-bar kinds, from a definition or an instance.
  void ApplyKind(UIComponent& object, const json& j) {
    // A nested component passes here twice, first with its definition and then with the entry that
    // places it. Only keys that are present are applied, so an entry with just a "title" keeps the
    // mode and icon of the definition.
    if (auto* button = dynamic_cast<UIButton*>(&object)) {
      const std::string mode = Str(j, "mode");
      if (mode == "check")
        button->SetMode(ButtonMode::Check);
      else if (mode == "radio")
        button->SetMode(ButtonMode::Radio);
      else if (mode == "common")
        button->SetMode(ButtonMode::Common);
      else if (!mode.empty())
        Warn(fmt::format("button '{}' has unknown mode '{}'", object.Name(), mode));
      if (j.contains("title")) button->SetTitle(Str(j, "title"));
      if (j.contains("icon")) button->SetIcon(Str(j, "icon"));
      if (j.contains("selected")) button->SetSelected(Bool(j, "selected", false));
      if (j.contains("sound")) button->SetSound(Str(j, "sound"), Num(j, "soundVolume", 1.0f));
      button->RefreshState();
    }
    if (auto* bar = dynamic_cast<UIProgressBar*>(&object)) {
      bar->CaptureLayout();
      if (j.contains("min")) bar->SetMin(Num(j, "min", 0));
      if (j.contains("max")) bar->SetMax(Num(j, "max", 100));
      if (j.contains("value")) bar->SetValue(Num(j, "value", 0));
    }
  }

  void BuildController(UIComponent& owner, const json& c, const std::string& item) {
    const std::string cname = Str(c, "name");
    std::vector<std::string> pages;
    if (auto it = c.find("pages"); it != c.end() && it->is_array()) {
      for (const json& p : *it) {
        if (p.is_string()) pages.push_back(p.get<std::string>());
      }
    }
    if (cname.empty() || pages.empty()) {
      Warn(fmt::format("component '{}' has a controller without a name or pages", item));
      return;
    }
    auto controller = std::make_shared<Controller>(cname, pages);
    owner.AddController(controller);
    // "selected" may be a page name or an index. With pages "up" and "down", both "down" and 1
    // select index 1. An unknown name or an index out of range leaves the controller on the page
    // it starts with.
    const json selected = c.value("selected", json(0));
    const int index = selected.is_string() ? controller->PageIndex(selected.get<std::string>())
                                           : (selected.is_number_integer() ? selected.get<int>() : 0);
    if (index > 0 && index < controller->PageCount()) controller->SetSelectedIndex(index);
  }

  // A page given by name or index; -1 (with a warning) when it does not exist.
  int PageOf(const Controller& controller, const json& page, const std::string& where) {
    int index = -1;
    if (page.is_string())
      index = controller.PageIndex(page.get<std::string>());
    else if (page.is_number_integer())
      index = page.get<int>();
    if (index < 0 || index >= controller.PageCount()) {
      Warn(fmt::format("{}: controller '{}' has no page {}", where, controller.Name(), page.dump()));
      return -1;
    }
    return index;
  }

  // Properties that are absent or of the wrong type stay unset. BuildGears relies on this to tell
  // which properties a page overrides.
  PageProperties ReadProps(const json& p) {
    PageProperties props;
    if (p.contains("x") && p["x"].is_number()) props.x = p["x"].get<float>();
    if (p.contains("y") && p["y"].is_number()) props.y = p["y"].get<float>();
    if (p.contains("alpha") && p["alpha"].is_number()) props.alpha = p["alpha"].get<float>();
    if (p.contains("rotation") && p["rotation"].is_number()) props.rotation = p["rotation"].get<float>();
    if (p.contains("scale")) props.scale = Vec2(p["scale"]);
    if (p.contains("color") && p["color"].is_string()) props.color = Color::Parse(p["color"].get<std::string>());
    return props;
  }

  void BuildGears(UIComponent& owner, UIElement& child, const json& c, const std::string& where) {
    if (auto it = c.find("visibleOn"); it != c.end() && it->is_object()) {
      const std::string cname = Str(*it, "controller");
      Controller* controller = owner.GetController(cname);
      if (!controller) {
        Warn(fmt::format("{}: visibleOn names controller '{}', which '{}' does not have", where, cname, owner.Name()));
      } else {
        Gear gear;
        gear.controller = cname;
        gear.hasDisplay = true;
        if (auto pages = it->find("pages"); pages != it->end() && pages->is_array()) {
          for (const json& p : *pages) {
            // Pages that do not resolve are left out of the list after PageOf's warning; the gear
            // itself is still added.
            const int index = PageOf(*controller, p, where);
            if (index >= 0) gear.visiblePages.push_back(index);
          }
        }
        child.AddGear(std::move(gear));
      }
    }
    if (auto it = c.find("pageProps"); it != c.end() && it->is_object()) {
      const std::string cname = Str(*it, "controller");
      Controller* controller = owner.GetController(cname);
      if (!controller) {
        Warn(fmt::format("{}: pageProps names controller '{}', which '{}' does not have", where, cname, owner.Name()));
        return;
      }
      Gear gear;
      gear.controller = cname;
      PageProperties overridden;
      if (auto pages = it->find("pages"); pages != it->end() && pages->is_object()) {
        for (const auto& [page, props] : pages->items()) {
          // The keys of a JSON object are strings, so PageOf looks up these pages by name and not
          // by index.
          const int index = PageOf(*controller, json(page), where);
          if (index < 0 || !props.is_object()) continue;
          PageProperties p = ReadProps(props);
          // For each property that some page overrides, the child's present value is kept as the
          // one to go back to. A child at x 40 with a page that sets x to 100 gets a base x of 40;
          // properties no page touches stay unset in the base.
          if (p.x) overridden.x = child.X();
          if (p.y) overridden.y = child.Y();
          if (p.alpha) overridden.alpha = child.Alpha();
          if (p.rotation) overridden.rotation = child.Rotation();
          if (p.scale) overridden.scale = child.Scale();
          if (p.color) overridden.color = child.GetColor();
          gear.pageProps[index] = p;
        }
      }
      gear.base = overridden;
      child.AddGear(std::move(gear));
    }
  }

  // An instance sized apart from its component: children marked "relation"
  // "size" grow with it, "center" keep their place relative to its centre.
  void FollowSize(UIComponent& component, const std::string& item, glm::vec2 natural) {
    if (!package.components || !package.components->contains(item)) return;
    const json& def = (*package.components)[item];
    const auto children = def.find("children");
    if (children == def.end() || !children->is_array()) return;
    // The difference between instance and definition is passed on to the children. A 200 by 100
    // component placed at 300 by 120 gives (100, 20): a "size" child of 180 by 80 becomes 280 by
    // 100, and a "center" child at (90, 40) moves to (140, 50).
    const glm::vec2 delta = component.Size() - natural;
    for (std::size_t i = 0; i < children->size() && int(i) < component.NumChildren(); ++i) {
      const std::string relation = Str((*children)[i], "relation");
      UIElement* child = component.GetChildAt(int(i));
      if (relation == "size") {
        child->SetSize(child->Width() + delta.x, child->Height() + delta.y);
      } else if (relation == "center") {
        child->SetXY(child->X() + delta.x * 0.5f, child->Y() + delta.y * 0.5f);
      }
    }
  }

  void ReadCommon(UIElement& e, const json& c) {
    // Name, position, rotation, alpha and visibility are set in any case, to defaults when their
    // keys are absent. Size, pivot, scale, touchable and colour change only when given, so a
    // nested component keeps those from its own definition.
    e.SetName(Str(c, "name"));
    if (c.contains("width") || c.contains("height"))
      e.SetSize(Num(c, "width", e.Width()), Num(c, "height", e.Height()));
    e.SetXY(Num(c, "x", 0), Num(c, "y", 0));
    if (c.contains("pivot")) {
      if (auto v = Vec2(c["pivot"])) e.SetPivot(*v);
    }
    if (c.contains("scale")) {
      if (auto v = Vec2(c["scale"])) e.SetScale(v->x, v->y);
    }
    e.SetRotation(Num(c, "rotation", 0));
    e.SetAlpha(Num(c, "alpha", 1));
    e.SetVisible(Bool(c, "visible", true));
    if (c.contains("touchable")) e.SetTouchable(Bool(c, "touchable", e.Touchable()));
    if (c.contains("color")) {
      const std::string text = Str(c, "color");
      if (auto color = Color::Parse(text))
        e.SetColor(*color);
      else
        Warn(fmt::format("element '{}' has a colour that is not #RRGGBB[AA]: '{}'", e.Name(), text));
    }
  }

  // Counts one more element against the budget; false (warned once) when it is spent.
  bool TakeElement(const std::string& item) {
    if (budget.elements < UIPackage::kMaxElementsPerObject) {
      ++budget.elements;
      return true;
    }
    if (!budget.warned) {
      budget.warned = true;
      Warn(fmt::format("building '{}' passes {} elements; the rest of the tree is left out", item,
                       UIPackage::kMaxElementsPerObject));
    }
    return false;
  }

  void BuildChild(UIComponent& owner, const json& c, int depth, const std::string& item) {
    if (!c.is_object()) {
      Warn(fmt::format("component '{}' has a child that is not an object", item));
      return;
    }
    // Taken before the type is read, so an entry skipped for an unknown type counts too.
    if (!TakeElement(item)) return;
    const std::string type = Str(c, "type");
    const std::string where = fmt::format("'{}/{}'", item, Str(c, "name"));
    UIElementPtr child;
    if (type == "image") {
      auto image = std::make_shared<UIImage>();
      const std::string picture = Str(c, "picture");
      // No name at all is valid and gives a plain coloured rectangle. A name that is not found
      // must be marked as missing, or UIImage::Paint would draw that rectangle in place of the
      // picture.
      if (!picture.empty()) {
        image->SetPicture(package.GetPicture(picture));
        if (!image->GetPicture()) {
          Warn(fmt::format("{} names picture '{}', which the package does not have", where, picture));
          image->SetMissingPicture(true);
        }
      }
      child = image;
      ReadCommon(*child, c);
      // Without "width" both sides come from the picture's pixels: a 64 by 32 picture gives an
      // element of 64 by 32 units.
      if (!c.contains("width") && image->GetPicture() && image->GetPicture()->image) {
        image->SetSize(float(image->GetPicture()->image->width), float(image->GetPicture()->image->height));
      }
    } else if (type == "loader") {
      auto loader = std::make_shared<UILoader>();
      loader->SetDefaultPackage(package.name);
      const std::string fill = Str(c, "fill", "scale");
      loader->SetFill(fill == "none"      ? LoaderFill::None
                      : fill == "stretch" ? LoaderFill::ScaleFree
                                          : LoaderFill::Scale);
      child = loader;
      ReadCommon(*child, c);
      const std::string url = Str(c, "url");
      if (!url.empty()) {
        // i starts as the whole address because ParseURL leaves it alone for a bare name. Pictures
        // of this package are read from it directly, which works even if it is not in the
        // registry. Assign then stores the result without a second lookup.
        std::string p, i = url;
        const bool full = ParseURL(url, p, i);
        const PicturePtr found = !full || p == package.name ? package.GetPicture(i) : GetPictureByURL(url);
        if (!found) Warn(fmt::format("{} shows '{}', which is no picture of a loaded package", where, url));
        loader->Assign(url, found);
      }
    } else if (type == "text") {
      auto text = std::make_shared<UIText>();
      child = text;
      ReadCommon(*child, c);
      text->SetText(Str(c, "text"));
      text->SetFont(Str(c, "font"));
      text->SetFontSize(Num(c, "size", 24));
      const std::string align = Str(c, "align", "left");
      text->SetAlign(align == "center" ? TextAlign::Center : align == "right" ? TextAlign::Right : TextAlign::Left);
      const std::string valign = Str(c, "valign", "top");
      text->SetVAlign(valign == "middle"   ? VerticalAlign::Middle
                      : valign == "bottom" ? VerticalAlign::Bottom
                                           : VerticalAlign::Top);
      if (auto it = c.find("outline"); it != c.end() && it->is_object()) {
        text->SetOutline(Num(*it, "width", 1), Color::Parse(Str(*it, "color", "#000000")).value_or(Color::Black()));
      }
      text->SetWrap(Bool(c, "wrap", false));
      text->SetLineSpacing(Num(c, "lineSpacing", 0));
      if (auto it = c.find("shrinkToFit"); it != c.end()) {
        // Either true or an object turns shrinking on: {"inset": 4} enables it with an inset of 4,
        // and true enables it with 0.
        text->SetShrinkToFit(it->is_object() || (it->is_boolean() && it->get<bool>()),
                             it->is_object() ? Num(*it, "inset", 0) : 0.0f);
      }
    } else if (type == "component") {
      const std::string src = Str(c, "src");
      std::string srcPackage = package.name, srcItem = src;
      UIComponentPtr component;
      if (src.empty()) {
        Warn(fmt::format("{} is a component without \"src\"", where));
        component = std::make_shared<UIComponent>();
      } else if (ParseURL(src, srcPackage, srcItem) && srcPackage != package.name) {
        // The other package starts counting from depth 0 again, so the levels used here move into
        // baseDepth. At depth 2 with a base of 0 the base becomes 3, the same level Build(srcItem,
        // depth + 1) would have. The old value is put back so that the next sibling starts from
        // the right level.
        const int outerBase = budget.baseDepth;
        budget.baseDepth += depth + 1;
        component = CreateObjectFromURL(src);
        budget.baseDepth = outerBase;
      } else {
        component = Build(srcItem, depth + 1);
      }
      child = component;
      // Taken before ReadCommon can change the size, as FollowSize needs the difference between
      // the two. FollowSize reads the child entries from this Builder's package, so it runs only
      // for components of that package.
      const glm::vec2 natural = component->Size();
      ReadCommon(*child, c);
      if (!c.contains("width") && !c.contains("height")) component->SetSize(natural.x, natural.y);
      if (component->Size() != natural && srcPackage == package.name) FollowSize(*component, srcItem, natural);
      ApplyKind(*component, c);
      if (auto* button = dynamic_cast<UIButton*>(component.get()); button && c.contains("relatedController")) {
        const std::string cname = Str(c, "relatedController");
        // The controller belongs to the component that contains the button, not to the button
        // itself, and was added before the children were built.
        if (Controller* controller = owner.GetController(cname)) {
          const int page = PageOf(*controller, c.value("relatedPage", json(0)), where);
          if (page >= 0) button->SetRelatedController(cname, page);
        } else {
          Warn(fmt::format("{} is tied to controller '{}', which '{}' does not have", where, cname, item));
        }
      }
    } else if (type == "list") {
      auto list = std::make_shared<UIList>();
      child = list;
      ReadCommon(*child, c);
      list->SetLayout(int(Num(c, "columns", 1)), Num(c, "columnGap", 0), Num(c, "lineGap", 0));
      const std::string itemName = Str(c, "item");
      if (!itemName.empty()) {
        std::string p, i;
        // Only a bare name is checked against this package; a full address is left for the list to
        // resolve. The list also receives a shared pointer to the package, so it can build further
        // items after the package has been removed from the registry.
        if (!ParseURL(itemName, p, i) && !package.HasComponent(itemName)) {
          Warn(fmt::format("{} makes its items from '{}', which the package does not have", where, itemName));
        } else {
          list->SetDefaultItem(itemName, package.shared_from_this());
        }
      }
      // Comes after SetDefaultItem, because a count set on a list without an item component places
      // nothing and logs a warning.
      if (c.contains("numItems")) list->SetNumItems(int(Num(c, "numItems", 0)));
    } else if (type == "graph") {
      child = std::make_shared<UIGraph>();
      ReadCommon(*child, c);
    } else {
      Warn(fmt::format("{} has unknown type '{}'; skipped", where, type));
      return;
    }
    // Must follow ReadCommon, which each branch above has called, because the gears record the
    // child's current values as their base.
    BuildGears(owner, *child, c, where);
    owner.AddChild(child);
  }

  void BuildTransition(UIComponent& owner, const json& t, const std::string& item) {
    const std::string tname = Str(t, "name");
    if (tname.empty()) {
      Warn(fmt::format("component '{}' has a transition without a name", item));
      return;
    }
    const std::string where = fmt::format("transition '{}/{}'", item, tname);
    auto transition = std::make_shared<Transition>(tname);
    transition->SetRepeat(int(Num(t, "repeat", 0)));
    if (auto it = t.find("labels"); it != t.end() && it->is_object()) {
      for (const auto& [label, time] : it->items()) {
        if (time.is_number()) transition->SetLabel(label, time.get<float>());
      }
    }
    if (auto it = t.find("trigger"); it != t.end() && it->is_object()) {
      const std::string cname = Str(*it, "controller");
      if (Controller* controller = owner.GetController(cname)) {
        const int page = PageOf(*controller, it->value("page", json(0)), where);
        if (page >= 0) transition->SetTrigger(cname, page);
      } else {
        Warn(fmt::format("{} is triggered by controller '{}', which '{}' does not have", where, cname, item));
      }
    }
    if (auto it = t.find("tracks"); it != t.end() && it->is_array()) {
      for (const json& tr : *it) {
        TransitionTrack track;
        track.target = Str(tr, "target");
        // An empty target animates the component itself. A name that is not found drops this track
        // only; the other tracks are still read.
        UIElementPtr target =
            track.target.empty() ? owner.shared_from_this() : owner.ShareChild(owner.GetChild(track.target));
        if (!target) {
          Warn(fmt::format("{} animates child '{}', which '{}' does not have", where, track.target, item));
          continue;
        }
        track.element = target;
        static const std::map<std::string, TransitionProperty> kProps = {{"x", TransitionProperty::X},
                                                                         {"y", TransitionProperty::Y},
                                                                         {"xy", TransitionProperty::XY},
                                                                         {"scale", TransitionProperty::Scale},
                                                                         {"alpha", TransitionProperty::Alpha},
                                                                         {"rotation", TransitionProperty::Rotation},
                                                                         {"visible", TransitionProperty::Visible},
                                                                         {"color", TransitionProperty::Color}};
        const auto prop = kProps.find(Str(tr, "property"));
        if (prop == kProps.end()) {
          Warn(fmt::format("{} animates unknown property '{}'", where, Str(tr, "property")));
          continue;
        }
        track.property = prop->second;
        if (auto keys = tr.find("keys"); keys != tr.end() && keys->is_array()) {
          for (const json& k : *keys) {
            TransitionKey key;
            key.time = Num(k, "time", 0);
            const json v = k.value("value", json());
            // Every property is packed into the same four-float value: visibility as 1 or 0 in x,
            // a colour as its r, g, b and a, a pair in x and y, and a plain number in x. For
            // "scale", 0.5 becomes (0.5, 0.5), since Vec2 spreads a single number. A pair given
            // for "alpha" fits no case, and that key is skipped.
            if (track.property == TransitionProperty::Visible) {
              key.value.x = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : (v.is_number() ? v.get<float>() : 1.0f);
            } else if (track.property == TransitionProperty::Color) {
              const Color col = Color::Parse(v.is_string() ? v.get<std::string>() : "").value_or(Color::White());
              key.value = {col.r, col.g, col.b, col.a};
            } else if (auto pair = Vec2(v); pair && (track.property == TransitionProperty::XY ||
                                                     track.property == TransitionProperty::Scale)) {
              key.value = {pair->x, pair->y, 0, 0};
            } else if (v.is_number()) {
              key.value.x = v.get<float>();
            } else {
              Warn(fmt::format("{} has a key whose value does not fit '{}'", where, prop->first));
              continue;
            }
            const std::string ease = Str(k, "ease", "linear");
            // An unknown ease costs only a warning; the key is still added.
            if (!ParseEase(ease, key.ease)) Warn(fmt::format("{} uses unknown ease '{}'", where, ease));
            track.keys.push_back(key);
          }
        }
        if (track.keys.empty()) {
          Warn(fmt::format("{} has a track without keys", where));
          continue;
        }
        transition->AddTrack(std::move(track));
      }
    }
    owner.AddTransition(transition);
    // Playing is put off until CreateObject has finished its construct pass, when the whole tree
    // exists and the controller pages have been applied.
    if (Bool(t, "autoPlay", false)) pendingAutoPlay.push_back(transition);
  }

  UIPackage& package;
  // Nested components of the same package add to this list as well, so CreateObject starts theirs
  // together with those of the root.
  std::vector<TransitionPtr> pendingAutoPlay;
};

UIPackage::UIPackage(std::string name) : name(std::move(name)), components(std::make_unique<json>(json::object())) {}
UIPackage::~UIPackage() = default;

std::shared_ptr<UIPackage> UIPackage::LoadFromJson(const std::string& name, const std::string& jsonText,
                                                   const PictureSource& pictureSource) {
  auto package = std::shared_ptr<UIPackage>(new UIPackage(name));
  // With the last argument false the parser does not throw on bad text but returns a discarded
  // value, which the next line tests.
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogWarning(fmt::format("UI package '{}' is not valid JSON (or not an object); it is empty", name));
    return package;
  }
  // Comes before any number is converted to a float or int. One oversized number rejects the whole
  // package, which keeps the empty components object from its constructor.
  if (const auto* number = FindOversizedNumber(doc)) {
    Debug::LogWarning(
        fmt::format("UI package '{}' holds the number {}, past any field's range; it is empty", name, number->dump()));
    return package;
  }
  if (auto it = doc.find("components"); it != doc.end() && it->is_object()) {
    *package->components = std::move(*it);
  } else {
    Debug::LogWarning(fmt::format("UI package '{}' has no \"components\" object", name));
  }
  if (auto it = doc.find("pictures"); it != doc.end() && it->is_object()) {
    for (const auto& [pictureName, def] : it->items()) {
      // A picture is given either as a file name or as an object with "file" and an optional
      // "slice" of exactly four entries.
      std::string file = def.is_string() ? def.get<std::string>() : Str(def, "file");
      auto picture = std::make_shared<Picture>();
      picture->name = pictureName;
      picture->url = package->ItemURL(pictureName);
      if (def.is_object() && def.contains("slice") && def["slice"].is_array() && def["slice"].size() == 4) {
        const json& s = def["slice"];
        picture->slice = glm::vec4(s[0].get<float>(), s[1].get<float>(), s[2].get<float>(), s[3].get<float>());
      }
      if (file.empty()) {
        Debug::LogWarning(fmt::format("UI package '{}': picture '{}' names no file", name, pictureName));
        continue;
      }
      // Images are fetched while the package loads, so GetPicture is later a plain map lookup. A
      // picture that cannot be loaded is not stored, and later looks the same as a name the
      // package never had.
      picture->image = pictureSource ? pictureSource(file) : nullptr;
      if (!picture->image || !picture->image->Valid()) {
        Debug::LogWarning(fmt::format("UI package '{}': picture '{}' ({}) cannot be loaded", name, pictureName, file));
        continue;
      }
      package->pictures[pictureName] = std::move(picture);
    }
  }
  return package;
}

bool UIPackage::HasComponent(const std::string& item) const { return components && components->contains(item); }

std::vector<std::string> UIPackage::ComponentNames() const {
  std::vector<std::string> names;
  // nlohmann::json keeps object keys sorted, so the names come out in sorted order and not in the
  // order of the file.
  for (const auto& [key, value] : components->items()) names.push_back(key);
  return names;
}

PicturePtr UIPackage::GetPicture(const std::string& pictureName) const {
  const auto it = pictures.find(pictureName);
  return it == pictures.end() ? nullptr : it->second;
}

UIComponentPtr UIPackage::CreateObject(const std::string& item) {
  // Lives until the function returns, so packages entered during the build count against the same
  // budget.
  BudgetScope scope;
  Builder builder(*this);
  UIComponentPtr root = builder.Build(item, 0);
  // Bindings fill their members once the whole tree exists, deepest first.
  std::function<void(UIElement&)> construct = [&](UIElement& e) {
    auto* component = dynamic_cast<UIComponent*>(&e);
    if (!component) return;
    // Children come first, so by the time a component's OnConstructed runs, the components inside
    // it have had theirs.
    for (const auto& child : component->Children()) construct(*child);
    for (int i = 0; i < component->NumControllers(); ++i) component->ApplyController(*component->GetControllerAt(i));
    for (int i = 0; i < component->NumControllers(); ++i) {
      const Controller& controller = *component->GetControllerAt(i);
      // Each direct child is brought to the page every controller stands on, and buttons tied to a
      // controller are told of it. This happens before OnConstructed, which therefore sees the
      // element as its current pages make it.
      for (const auto& child : component->Children()) {
        child->ApplyController(controller);
        if (auto* button = dynamic_cast<UIButton*>(child.get())) button->OnRelatedControllerChanged(controller);
      }
    }
    component->OnConstructed();
  };
  construct(*root);
  for (auto& t : builder.pendingAutoPlay) t->Play();
  return root;
}

void UIPackage::AddPackage(std::shared_ptr<UIPackage> package) {
  // A package of the same name is replaced, and null is ignored. std::move is only a cast here:
  // the pointer is emptied inside the assignment, after Name() has been read.
  if (package) TheRegistry().packages[package->Name()] = std::move(package);
}

void UIPackage::RemovePackage(const std::string& packageName) { TheRegistry().packages.erase(packageName); }

void UIPackage::RemoveAllPackages() { TheRegistry().packages.clear(); }

std::shared_ptr<UIPackage> UIPackage::GetByName(const std::string& packageName) {
  auto& registry = TheRegistry();
  if (auto it = registry.packages.find(packageName); it != registry.packages.end()) return it->second;
  // A package the source delivers is kept under the requested name, so it is loaded once. A
  // failure is not remembered, and the next lookup asks again. For the same reason a removed
  // package can come back on its next use while a source is set.
  if (registry.source) {
    if (auto loaded = registry.source(packageName)) {
      registry.packages[packageName] = loaded;
      return loaded;
    }
  }
  return nullptr;
}

// An empty source turns off loading on demand; only packages added by hand are then found.
void UIPackage::SetPackageSource(PackageSource source) { TheRegistry().source = std::move(source); }

std::string UIPackage::GetItemURL(const std::string& packageName, const std::string& item) {
  // Goes through GetByName, so asking for an address can load the package. The result is empty
  // when the name is neither a component nor a picture of it.
  auto package = GetByName(packageName);
  if (!package || (!package->HasComponent(item) && !package->GetPicture(item))) return {};
  return package->ItemURL(item);
}

UIComponentPtr UIPackage::CreateObject(const std::string& packageName, const std::string& item) {
  auto package = GetByName(packageName);
  if (!package) {
    Debug::LogWarning(fmt::format("UI package '{}' is not loaded; '{}' is empty", packageName, item));
    // An empty component stands in for the missing one, so callers need no null check here either.
    auto empty = std::make_shared<UIComponent>();
    empty->SetName(item);
    return empty;
  }
  return package->CreateObject(item);
}

bool UIPackage::ParseURL(const std::string& url, std::string& packageName, std::string& item) {
  constexpr std::string_view kScheme = "ui://";
  if (!url.starts_with(kScheme)) return false;
  const auto slash = url.find('/', kScheme.size());
  if (slash == std::string::npos || slash == kScheme.size() || slash + 1 >= url.size()) return false;
  packageName = url.substr(kScheme.size(), slash - kScheme.size());
  item = url.substr(slash + 1);
  return true;
}

UIComponentPtr UIPackage::CreateObjectFromURL(const std::string& url, const std::string& defaultPackage) {
  std::string packageName = defaultPackage, item = url;
  // The result is ignored on purpose: when the address does not parse, the default package and the
  // whole text as item name stay in place.
  ParseURL(url, packageName, item);
  return CreateObject(packageName, item);
}

PicturePtr UIPackage::GetPictureByURL(const std::string& url, const std::string& defaultPackage) {
  std::string packageName = defaultPackage, item = url;
  ParseURL(url, packageName, item);
  auto package = GetByName(packageName);
  // A missing package or picture gives null without a warning; UILoader::SetURL and BuildChild log
  // it with the name of the element concerned.
  return package ? package->GetPicture(item) : nullptr;
}

void UIPackage::SetPackageItemExtension(const std::string& url, ElementCreator creator) {
  // Replaces an earlier creator for the same address. Build looks it up for each new component, so
  // objects that already exist keep their class, and an empty creator counts as none.
  TheRegistry().extensions[url] = std::move(creator);
}

void UIPackage::RemoveAllExtensions() { TheRegistry().extensions.clear(); }

}  // namespace engine::ui
