/*
 * Turns JSON scene and prefab data into objects of the world. Prefab data is first compiled into a
 * tree that points back into the JSON, and a clone walks that tree. Parts whose shape the compiled
 * form can't hold go back to the general reading, which issues the warnings, so both readings must
 * agree on results. The two Build overloads call each other through BuildFromPrefab, passing down
 * the nesting depth, the name used in warnings and the clean flag. The lifecycle flag is held
 * while a tree is built, and its roots are woken after that.
 */
#include "engine/core/SceneBuilder.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Counts prefabs inside prefabs, not plain children. A clone starts at depth 0, so a prefab that
// contains itself gets 16 nested copies, at depths 0 to 15, before the next one is refused.
constexpr int kMaxPrefabDepth = 16;

// Anything but an array of exactly three keeps the fallback: [1, 2] changes nothing. Three entries
// that aren't all numbers, as in [1, "a", 3], throw instead, and the caller of ApplyFields catches
// it.
glm::vec3 ReadVec3(const nlohmann::json& value, const glm::vec3& fallback) {
  if (!value.is_array() || value.size() != 3) return fallback;
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// A vector field as the compiled form holds it: false when the general
// reading would keep the current value (not three numbers) or fail.
bool CompileVec3(const nlohmann::json& node, const char* key, std::optional<glm::vec3>& out) {
  const auto found = node.find(key);
  // An absent field is a success with `out` left empty, so the build leaves that part of the
  // transform alone.
  if (found == node.end()) return true;
  if (!found->is_array() || found->size() != 3) return false;
  try {
    out = glm::vec3{(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
}

// The fields of an object entry; false when one of them is not of a shape
// that is applied without a warning, so the entry is read by the general path.
bool CompileFields(const nlohmann::json& node, CompiledNode& compiled) {
  // Null means the key is absent. A key holding JSON null still gives a pointer, so "tag": null
  // fails the string test below and sends the entry to the general reading.
  const auto field = [&node](const char* key) {
    const auto found = node.find(key);
    return found != node.end() ? &*found : nullptr;
  };
  // A "prefab" that isn't text is no failure here, since the general reading also treats such an
  // entry as a plain object.
  if (const auto* prefab = field("prefab"); prefab && prefab->is_string()) {
    compiled.prefab = &prefab->get_ref<const std::string&>();
  }
  if (const auto* name = field("name")) {
    if (!name->is_string()) return false;
    compiled.name = &name->get_ref<const std::string&>();
  }
  if (const auto* tag = field("tag")) {
    if (!tag->is_string()) return false;
    compiled.tag = &tag->get_ref<const std::string&>();
  }
  if (const auto* layer = field("layer")) {
    if (layer->is_string()) {
      compiled.layerName = &layer->get_ref<const std::string&>();  // the names of layers may change: read at each build
    } else {
      try {
        // The same conversion as in the general reading, so a layer of 2.7 becomes 2 either way.
        compiled.layer = layer->get<int>();
      } catch (const nlohmann::json::exception&) {
        return false;
      }
    }
  }
  if (!CompileVec3(node, "position", compiled.position) || !CompileVec3(node, "rotation", compiled.rotation) ||
      !CompileVec3(node, "scale", compiled.scale)) {
    return false;
  }
  if (const auto* active = field("active")) {
    if (!active->is_boolean()) return false;
    compiled.active = active->get<bool>();
  }
  return true;
}

// The component list of an object entry; false when an entry would be
// skipped with a warning (not an object, no text "type", an oversized number).
bool CompileComponents(const nlohmann::json& list, CompiledNode& compiled) {
  // Entries are added one by one, so a false result can leave a partly filled list; CompileNode
  // clears it.
  compiled.components.reserve(list.size());
  for (const auto& entry : list) {
    if (!entry.is_object()) return false;
    const auto type = entry.find("type");
    // The missing-type test must come first, as the iterator can't be dereferenced at the end.
    if (type == entry.end() || !type->is_string() || FindOversizedNumber(entry)) return false;
    const std::string& name = type->get_ref<const std::string&>();
    // The factory may be null here without failing the list; the build then looks the type up
    // again.
    compiled.components.push_back({&name, &entry, ComponentRegistry::Find(name)});
  }
  return true;
}

// The result holds pointers into `node` rather than copies, so the JSON must stay in place and
// unchanged for as long as the compiled tree is used.
CompiledNode CompileNode(const nlohmann::json& node) {
  CompiledNode compiled;
  // Set before the checks, because a node returned with `direct` false is built from this pointer
  // alone. Its children aren't compiled; the general reading walks them in the JSON.
  compiled.source = &node;
  if (!node.is_object() || FindOversizedNumber(node, {"children", "components"}) || !CompileFields(node, compiled)) {
    return compiled;
  }
  compiled.direct = true;
  // A "components" value that isn't an array leaves `componentList` null and adds nothing, as in
  // the general reading.
  if (const auto list = node.find("components"); list != node.end() && list->is_array()) {
    // Stored before the list is checked, since Build dereferences it when `directComponents` turns
    // out false.
    compiled.componentList = &*list;
    if (!CompileComponents(*list, compiled)) {
      // One bad entry sends just this list back to the JSON. The node's fields and children stay
      // compiled.
      compiled.directComponents = false;
      compiled.components.clear();
    }
  }
  if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
    compiled.children.reserve(children->size());
    for (const auto& child : *children) compiled.children.push_back(CompileNode(child));
  }
  return compiled;
}

// Sets the layer an object entry names; the names of layers may change, so
// the name is looked up at each build.
void ApplyLayerName(SceneObject& object, const std::string& layer, const std::string& context) {
  // A negative index means an unknown name; the object then keeps the layer it had, which may come
  // from its prefab.
  const int index = Layers::NameToLayer(layer);
  if (index < 0) {
    Debug::LogWarning(fmt::format("{}: object '{}' names an unknown layer '{}'", context, object.Name(), layer));
  } else {
    object.SetLayer(index);
  }
}

// Makes a component of `type` with its factory (null: no such type), reads
// its entry into it and adds it to the object.
void AddComponent(SceneObject& object, const std::string& type, const ComponentRegistry::Factory* factory,
                  const nlohmann::json& entry, const std::string& context) {
  std::shared_ptr<Component> component = factory ? (*factory)() : nullptr;
  if (!component) {
    Debug::LogWarning(
        fmt::format("{}: object '{}' names an unknown component type '{}'", context, object.Name(), type));
    return;
  }
  // Bad properties don't cost the object its component: it is still added below, with whatever it
  // had read before the exception.
  try {
    component->Deserialize(entry);
  } catch (const std::exception& error) {
    Debug::LogWarning(
        fmt::format("{}: component '{}' on '{}' has bad properties: {}", context, type, object.Name(), error.what()));
  }
  object.AddComponent(std::move(component));
}

// Raises the flag for a scope and puts the earlier value back, also on an early return or an
// exception. Restoring rather than clearing matters when builds nest: if the flag was already
// true, the inner scope leaves it true for the outer one.
class SuspendLifecycle {
 public:
  explicit SuspendLifecycle(World& world, bool& flag) : flag(flag), previous(flag) { flag = true; (void)world; }
  ~SuspendLifecycle() { flag = previous; }

 private:
  bool& flag;
  bool previous;
};

}  // namespace

std::unique_ptr<const CompiledPrefab> CompilePrefab(const nlohmann::json& data) {
  auto compiled = std::make_unique<CompiledPrefab>();
  // Looks through the whole data once, so that clones of clean data can skip the search at each
  // entry.
  compiled->clean = FindOversizedNumber(data) == nullptr;
  compiled->root = CompileNode(data);
  return compiled;
}

void SceneBuilder::BuildScene(const nlohmann::json& scene, const std::string& sceneName) {
  std::vector<SceneObject*> roots;
  {
    // The inner block ends before the waking loop, so the flag has its earlier value again by the
    // time the roots wake.
    SuspendLifecycle suspend(world, world.lifecycleSuspended);
    const auto objects = scene.find("objects");
    if (objects != scene.end() && objects->is_array()) {
      for (const auto& node : *objects) {
        // An entry that can't be built gives null and is left out; the entries after it are still
        // built.
        if (SceneObject* root = Build(node, nullptr, 0, sceneName)) roots.push_back(root);
      }
    }
  }
  for (SceneObject* root : roots) world.WakeSubtree(*root);
}

// Returns null when the root entry can't be built. A given position or rotation takes the place of
// the prefab's own, and `worldPositionStays` is then ignored.
SceneObject* SceneBuilder::BuildPrefab(const PrefabPtr& prefab, Transform* parent, bool worldPositionStays,
                                       const glm::vec3* position, const glm::quat* rotation) {
  SceneObject* root = nullptr;
  {
    SuspendLifecycle suspend(world, world.lifecycleSuspended);
    const CompiledPrefab& compiled = prefab->Compiled();
    // Built without a parent first; the parent is set once the whole subtree exists.
    root = Build(compiled.root, nullptr, 0, prefab->Name(), compiled.clean);
    if (!root) return nullptr;
    // Set before waking, so components can already read it in Awake. Roots of prefabs nested
    // inside this one aren't marked here.
    root->sourcePrefab = prefab;
    if (position || rotation) {
      // The parent comes first, so that the position and rotation are set with the object already
      // in its final place in the hierarchy.
      root->GetTransform().SetParent(parent, false);
      if (position) root->GetTransform().SetPosition(*position);
      if (rotation) root->GetTransform().SetRotation(*rotation);
    } else if (parent) {
      root->GetTransform().SetParent(parent, worldPositionStays);
    }
  }
  world.WakeSubtree(*root);
  return root;
}

SceneObject* SceneBuilder::Build(const nlohmann::json& node, Transform* parent, int depth,
                                 const std::string& context, bool clean) {
  if (!node.is_object()) {
    Debug::LogWarning(fmt::format("{}: an object entry is not a JSON object", context));
    return nullptr;
  }
  // Children and components are left out of this search because they are checked on their own: a
  // bad number in a child costs that child, not its parent.
  if (const auto* number = clean ? nullptr : FindOversizedNumber(node, {"children", "components"})) {
    Debug::LogWarning(fmt::format("{}: an object entry holds the number {}, past any field's range; it is skipped",
                                  context, number->dump()));
    return nullptr;
  }
  SceneObject* object = nullptr;
  if (const auto prefabName = node.find("prefab"); prefabName != node.end() && prefabName->is_string()) {
    object = BuildFromPrefab(prefabName->get_ref<const std::string&>(), parent, depth, context);
    // Without its prefab the whole entry is dropped, including the components and children given
    // beside it.
    if (!object) return nullptr;
  } else {
    const auto name = node.find("name");
    if (name != node.end() && !name->is_string()) {
      Debug::LogWarning(fmt::format("{}: an object entry has a \"name\" that is not text ({}); it is skipped",
                                    context, name->dump()));
      return nullptr;
    }
    object = world.CreateObject(name != node.end() ? name->get<std::string>() : std::string("New Game Object"));
    // Parented before the fields are applied, and without keeping the world position, because the
    // fields are local values.
    if (parent) object->GetTransform().SetParent(parent, false);
  }
  // Fields are applied in order up to the first that throws. With "tag": 5 and "layer": 2, the
  // name is set, the tag throws and the layer is not reached; components and children are still
  // added.
  try {
    ApplyFields(*object, node, context);
  } catch (const nlohmann::json::exception& error) {
    Debug::LogWarning(fmt::format("{}: object '{}' has a field of the wrong type: {}", context, object->Name(),
                                  error.what()));
  }
  if (const auto list = node.find("components"); list != node.end()) AddComponents(*object, *list, context, clean);
  if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
    // The depth is passed on unchanged, as plain children don't count towards the prefab limit.
    for (const auto& child : *children) Build(child, &object->GetTransform(), depth, context, clean);
  }
  return object;
}

SceneObject* SceneBuilder::BuildFromPrefab(const std::string& prefabName, Transform* parent, int depth,
                                           const std::string& context) {
  if (depth >= kMaxPrefabDepth) {
    Debug::LogError(
        fmt::format("{}: prefabs nest deeper than {} (a prefab that contains itself?)", context, kMaxPrefabDepth));
    return nullptr;
  }
  const PrefabPtr prefab = world.FindPrefab(prefabName);
  if (!prefab) {
    Debug::LogWarning(fmt::format("{}: prefab '{}' was not found", context, prefabName));
    return nullptr;
  }
  const CompiledPrefab& compiled = prefab->Compiled();
  // Inside the prefab, warnings carry its name instead of the caller's, and its own clean flag
  // replaces that of the data around it.
  return Build(compiled.root, parent, depth + 1, prefab->Name(), compiled.clean);
}

SceneObject* SceneBuilder::Build(const CompiledNode& node, Transform* parent, int depth, const std::string& context,
                                 bool clean) {
  // From here the whole subtree is read from the JSON, compiled children included in no part of
  // it.
  if (!node.direct) return Build(*node.source, parent, depth, context, clean);
  SceneObject* object = nullptr;
  if (node.prefab) {
    object = BuildFromPrefab(*node.prefab, parent, depth, context);
    if (!object) return nullptr;
  } else {
    object = world.CreateObject(node.name ? *node.name : std::string("New Game Object"));
    if (parent) object->GetTransform().SetParent(parent, false);
  }
  // Needs no try block, unlike the general reading: the types were checked when the node was
  // compiled.
  ApplyFields(*object, node, context);
  if (!node.directComponents) {
    AddComponents(*object, *node.componentList, context, clean);
  } else if (node.componentList) {
    AddComponents(*object, node, context);
  }
  for (const CompiledNode& child : node.children) Build(child, &object->GetTransform(), depth, context, clean);
  return object;
}

// An empty optional or null pointer leaves the object's value as it is, so an entry giving just a
// rotation keeps the position and scale of its prefab.
void SceneBuilder::ApplyFields(SceneObject& object, const CompiledNode& node, const std::string& context) {
  if (node.prefab && node.name) object.SetName(*node.name);  // an object of its own was made with its name
  if (node.tag) object.SetTag(*node.tag);
  if (node.layerName) {
    ApplyLayerName(object, *node.layerName, context);
  } else if (node.layer) {
    object.SetLayer(*node.layer);
  }
  Transform& t = object.GetTransform();
  if (node.position) t.SetLocalPosition(*node.position);
  if (node.rotation) t.SetLocalEulerAngles(*node.rotation);
  if (node.scale) t.SetLocalScale(*node.scale);
  if (node.active) object.SetActive(*node.active);
}

void SceneBuilder::AddComponents(SceneObject& object, const CompiledNode& node, const std::string& context) {
  object.ReserveComponents(node.components.size());
  for (const CompiledComponent& entry : node.components) {
    // A type registered after the prefab was read is found now.
    const ComponentRegistry::Factory* factory = entry.factory ? entry.factory : ComponentRegistry::Find(*entry.type);
    AddComponent(object, *entry.type, factory, *entry.entry, context);
  }
}

void SceneBuilder::ApplyFields(SceneObject& object, const nlohmann::json& node, const std::string& context) {
  const auto field = [&node](const char* key) {
    const auto found = node.find(key);
    return found != node.end() ? &*found : nullptr;
  };
  // An object without a prefab already has this name; for one made from a prefab it replaces the
  // prefab's. A name that isn't text gets this far only beside a prefab, and throws.
  if (const auto* name = field("name")) object.SetName(name->get<std::string>());
  if (const auto* tag = field("tag")) object.SetTag(tag->get<std::string>());
  if (const auto* layer = field("layer")) {
    if (layer->is_string()) {
      ApplyLayerName(object, layer->get_ref<const std::string&>(), context);
    } else {
      object.SetLayer(layer->get<int>());
    }
  }
  Transform& t = object.GetTransform();
  // The current value is the fallback, so a malformed vector keeps what the prefab set.
  if (const auto* position = field("position")) t.SetLocalPosition(ReadVec3(*position, t.LocalPosition()));
  if (const auto* rotation = field("rotation")) t.SetLocalEulerAngles(ReadVec3(*rotation, t.LocalEulerAngles()));
  if (const auto* scale = field("scale")) t.SetLocalScale(ReadVec3(*scale, t.LocalScale()));
  if (const auto* active = field("active")) object.SetActive(active->get<bool>());
}

void SceneBuilder::AddComponents(SceneObject& object, const nlohmann::json& list, const std::string& context,
                                 bool clean) {
  if (!list.is_array()) return;
  object.ReserveComponents(list.size());
  for (const auto& entry : list) {
    // For an entry that isn't an object the iterator is a mere placeholder; the tests below check
    // is_object() before using it.
    const auto typeField = entry.is_object() ? entry.find("type") : entry.end();
    if (entry.is_object() && typeField != entry.end() && !typeField->is_string()) {
      Debug::LogWarning(fmt::format("{}: a component of '{}' has a \"type\" that is not text ({}); it is skipped",
                                    context, object.Name(), typeField->dump()));
      continue;
    }
    // Gives `type` a lasting string to refer to when the entry has none, so the reference needs no
    // copy in either case.
    static const std::string kNoType;
    const std::string& type =
        entry.is_object() && typeField != entry.end() ? typeField->get_ref<const std::string&>() : kNoType;
    // Comes after the type is read, so that the warning can name the component.
    if (const auto* number = clean ? nullptr : FindOversizedNumber(entry)) {
      Debug::LogWarning(fmt::format("{}: component '{}' of '{}' holds the number {}, past any field's range; it is "
                                    "skipped",
                                    context, type, object.Name(), number->dump()));
      continue;
    }
    AddComponent(object, type, ComponentRegistry::Find(type), entry, context);
  }
}

}  // namespace engine
