/*
 * Runs the logical screen that UI panels hang from: input, hit testing, clicks, list drags,
 * per-frame ticking and painting. Touch, mouse and key callbacks only append to a queue;
 * ProcessInput drains it at frame begin and turns it into target changes, press state, list
 * scrolling and clicks. Advance then runs tickers and timers after update, and BuildDrawList
 * paints the tree under the root. Pointer positions are divided by the content scale before hit
 * testing, so the root is resized from the same scale before it is used. Elements under a finger
 * are held by weak reference, since a listener may destroy them at any moment.
 */
#include "engine/ui/UIStage.h"

#include <SDL_keycode.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/ContentScaler.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIList.h"

namespace engine::ui {
namespace {

// Climbs the parent chain from element. An element counts as within itself, and a null element is
// within nothing.
bool IsWithin(const UIElement* element, const UIElement* ancestor) {
  for (const UIElement* e = element; e; e = e->Parent()) {
    if (e == ancestor) return true;
  }
  return false;
}

constexpr float kDragThreshold = 8.0f;  // logical units a finger moves before a press becomes a drag

}  // namespace

// The sizes are clamped to at least 1 so that later divisions and the root never see an empty
// screen. The content scale is not applied yet; UpdateRootSize does that on first use.
UIStage::UIStage() : root(std::make_shared<UIComponent>()) {
  screenWidth = std::max(1, Screen::Width());
  screenHeight = std::max(1, Screen::Height());
  root->SetName("GRoot");
  root->SetSize(float(screenWidth), float(screenHeight));
}

// The font library was built on the texture store, so it is released here explicitly instead of
// being left to member order.
UIStage::~UIStage() {
  root->Dispose();
  fonts.reset();
}

UIStage* UIStage::Current() {
  World* world = World::CurrentOrNull();
  return world ? &world->GetOrAddSystem<UIStage>() : nullptr;
}

// Unlike Current, this never creates the stage, so it suits callers that only want to undo
// something.
UIStage* UIStage::Existing() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<UIStage>() : nullptr;
}

SceneObject* UIStage::GetSceneObject() {
  if (!sceneObject) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    SceneObject* object = world->CreateObject("Stage");
    SceneObject::DontDestroyOnLoad(object);
    sceneObject = object;
  }
  return sceneObject.Get();
}

void UIStage::SetScreenSize(int width, int height) {
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
  UpdateRootSize();
}

// Screen pixels per logical unit. With a scale of 1.5, a 1080 pixel wide screen gives a root 720
// units wide, and a touch at x = 300 lands at x = 200.
float UIStage::ContentScale() {
  if (SceneObject* object = sceneObject.Get()) {
    if (auto* scaler = object->GetComponent<ContentScaler>()) return scaler->ScaleFactor(screenWidth, screenHeight);
  }
  return 1.0f;
}

void UIStage::UpdateRootSize() {
  const float scale = ContentScale();
  root->SetSize(float(screenWidth) / scale, float(screenHeight) / scale);
}

UIComponent& UIStage::Root() {
  UpdateRootSize();
  return *root;
}

float UIStage::RootWidth() { return Root().Width(); }
float UIStage::RootHeight() { return Root().Height(); }

glm::vec2 UIStage::ScreenToRoot(glm::vec2 screen) { return screen / ContentScale(); }

// Attaching a panel that is already on the root only updates its order. The order is stored before
// the sort, which reads it.
void UIStage::AttachPanel(const UIComponentPtr& ui, int sortingOrder) {
  if (!ui) return;
  ui->SetSortingOrderValue(sortingOrder);
  if (ui->Parent() != root.get()) root->AddChild(ui);
  root->SortChildrenByOrder();
}

void UIStage::DetachPanel(UIComponent* ui) {
  if (ui && ui->Parent() == root.get()) root->RemoveChild(ui);
}

void UIStage::SetPanelSortingOrder(UIComponent* ui, int sortingOrder) {
  if (!ui) return;
  ui->SetSortingOrderValue(sortingOrder);
  if (ui->Parent() == root.get()) root->SortChildrenByOrder();
}

void UIStage::OnTouch(int id, glm::vec2 screenPosition, TouchPhase phase) {
  PendingInput input{PendingInput::Touch};
  input.id = id;
  input.position = screenPosition;
  input.phase = phase;
  queue.push_back(input);
}

void UIStage::OnMouseMove(glm::vec2 screenPosition) {
  PendingInput input{PendingInput::Mouse};
  input.position = screenPosition;
  queue.push_back(input);
}

void UIStage::OnKeyDown(int keyCode) {
  PendingInput input{PendingInput::Key};
  // The device's back button means the same as Escape.
  input.keyCode = keyCode == SDLK_AC_BACK ? int(KeyCode::Escape) : keyCode;
  queue.push_back(input);
}

// Null also when the remembered element no longer hangs from the root, even if something else
// still keeps it alive.
UIElement* UIStage::TouchTarget() const {
  auto target = touchTarget.lock();
  if (!target || target->IsDisposed()) return nullptr;
  // A panel that was hidden or closed takes its elements off the screen.
  const UIElement* top = target.get();
  while (top->Parent()) top = top->Parent();
  return top == root.get() ? target.get() : nullptr;
}

int UIStage::AddKeyDownListener(std::function<void(InputContext&)> listener, bool first) {
  const int id = nextListenerId++;
  if (first) {
    keyListeners.emplace(keyListeners.begin(), id, std::move(listener));
  } else {
    keyListeners.emplace_back(id, std::move(listener));
  }
  return id;
}

void UIStage::RemoveKeyDownListener(int id) {
  std::erase_if(keyListeners, [id](const auto& entry) { return entry.first == id; });
}

UIElement* UIStage::HitTest(glm::vec2 rootPosition) {
  UpdateRootSize();
  return root->HitTest(rootPosition);
}

// Ends the press without a click: the button pops up, the list lets go and the next finger may
// start a press.
void UIStage::CancelPress() {
  if (auto pressed = pressTarget.lock()) {
    if (auto* button = dynamic_cast<UIButton*>(pressed.get())) button->SetPressed(false);
  }
  pressTarget.reset();
  dragList.reset();
  dragging = false;
  activeTouch = -1;
}

void UIStage::OnFrameBegin() {
  inputFeed.Pull(*this);
  ProcessInput();
}

void UIStage::ProcessInput() {
  if (clearTargetNextFrame) {
    touchTarget.reset();
    clearTargetNextFrame = false;
  }
  // This pass owns its events; input queued meanwhile goes to the last
  // pass's emptied list, so a frame with input allocates nothing.
  auto events = std::exchange(queue, std::move(spareQueue));
  // A moved-from vector has unspecified contents, so it is reset to a known empty one.
  spareQueue = {};
  // Hands the buffer back on every way out, including the early return for a blocker. Being
  // declared after events, it is destroyed first, while events still exists.
  struct Recycle {
    std::vector<PendingInput>& events;
    std::vector<PendingInput>& spare;
    ~Recycle() {
      events.clear();
      spare = std::move(events);
    }
  } recycle{events, spareQueue};
  if (eventBlocker && eventBlocker->WillBlockEvent()) {
    // Nothing gets through; a press that was under way will not click later.
    if (!events.empty()) CancelPress();
    return;
  }
  for (const PendingInput& input : events) {
    if (input.kind == PendingInput::Touch) {
      HandleTouch(input);
    } else if (input.kind == PendingInput::Mouse) {
      if (activeTouch < 0) {
        UIElement* hit = HitTest(ScreenToRoot(input.position));
        touchTarget = hit ? hit->weak_from_this() : std::weak_ptr<UIElement>();
      }
    } else {
      InputContext context;
      context.keyCode = static_cast<KeyCode>(input.keyCode);
      // Iterates over a copy because a listener may add or remove listeners. One removed during
      // this key press can therefore still run for it.
      const auto snapshot = keyListeners;
      for (const auto& [id, listener] : snapshot) {
        if (listener) listener(context);
        if (context.handled) break;
      }
    }
  }
}

void UIStage::HandleTouch(const PendingInput& input) {
  const glm::vec2 p = ScreenToRoot(input.position);
  UIElement* hit = HitTest(p);
  TouchEvent routed{input.id, p};
  switch (input.phase) {
    case TouchPhase::Began: {
      touchTarget = hit ? hit->weak_from_this() : std::weak_ptr<UIElement>();
      touchRouter.OnBegan(hit, routed);
      if (activeTouch >= 0) return;  // one press at a time
      activeTouch = input.id;
      UIElement* clickable = nullptr;
      UIList* list = nullptr;
      // Finds the nearest clickable and the nearest list independently. A press on a label inside
      // a button inside a list arms the button and also lets the list be dragged.
      for (UIElement* e = hit; e; e = e->Parent()) {
        if (!clickable && (dynamic_cast<UIButton*>(e) || e->HasClickListeners())) clickable = e;
        if (!list) list = dynamic_cast<UIList*>(e);
      }
      if (clickable) {
        pressTarget = clickable->weak_from_this();
        if (auto* button = dynamic_cast<UIButton*>(clickable)) button->SetPressed(true);
      }
      if (list && list->MaxScrollY() > 0) {
        dragList = list->weak_from_this();
        dragStart = p;
        dragScrollStart = list->ScrollY();
      }
      return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
      if (input.phase == TouchPhase::Moved) touchRouter.OnMoved(routed);
      if (input.id != activeTouch) return;
      touchTarget = hit ? hit->weak_from_this() : std::weak_ptr<UIElement>();
      if (auto list = std::dynamic_pointer_cast<UIList>(dragList.lock())) {
        if (!dragging && std::abs(p.y - dragStart.y) > kDragThreshold) {
          dragging = true;
          if (auto pressed = pressTarget.lock()) {
            if (auto* button = dynamic_cast<UIButton*>(pressed.get())) button->SetPressed(false);
          }
          pressTarget.reset();
        }
        // The offset is measured from the start of the press, not the last move. Starting at y =
        // 500 with scroll 100, a finger at y = 470 has moved 30 units, past the threshold, and
        // scrolls to 130.
        if (dragging) list->SetScrollY(dragScrollStart - (p.y - dragStart.y));
      }
      if (auto pressed = pressTarget.lock()) {
        // Sliding off the button shows it released, and sliding back presses it again.
        if (auto* button = dynamic_cast<UIButton*>(pressed.get())) button->SetPressed(IsWithin(hit, pressed.get()));
      }
      return;
    }
    case TouchPhase::Ended: {
      touchRouter.OnEnded(routed);
      if (input.id != activeTouch) return;
      touchTarget = hit ? hit->weak_from_this() : std::weak_ptr<UIElement>();
      // The target outlives the release until the next input pass, so code running later this
      // frame can still ask what was touched.
      clearTargetNextFrame = true;
      // Taken before CancelPress, which drops the reference. The press state is then already clear
      // when click listeners run, and this pointer keeps the element alive through them.
      auto pressed = pressTarget.lock();
      CancelPress();
      if (pressed && !pressed->IsDisposed() && IsWithin(hit, pressed.get())) pressed->FireClick();
      return;
    }
    case TouchPhase::Canceled: {
      touchRouter.OnEnded(routed);
      if (input.id != activeTouch) return;
      CancelPress();
      clearTargetNextFrame = true;
      return;
    }
  }
}

void UIStage::PlaySound(const std::string& sound, float volumeScale) {
  if (soundPlayer && soundVolume > 0.0f) soundPlayer(sound, soundVolume * volumeScale);
}

// The frame stamp stops a ticker from being ticked in the frame that added it.
void UIStage::AddTicker(std::weak_ptr<ITicker> ticker) {
  const long long frame = World::CurrentOrNull() ? Time::FrameCount() : 0;
  tickers.push_back({std::move(ticker), frame});
}

void UIStage::OnAfterUpdate() { Advance(Time::UnscaledDeltaTime()); }

void UIStage::Advance(float dt) {
  const long long frame = World::CurrentOrNull() ? Time::FrameCount() : 0;
  // Tickers added while ticking land in `tickers` and wait for the next frame.
  // The two lists trade places each frame, so no frame allocates.
  std::vector<TickerEntry>& current = tickersTicking;
  current.swap(tickers);
  std::size_t kept = 0;
  // Compacts in place, keeping order. If B of A, B, C has finished or expired, C moves to slot 1
  // and the list shrinks to two.
  for (std::size_t i = 0; i < current.size(); ++i) {
    TickerEntry& entry = current[i];
    bool keep = entry.addedFrame >= frame;
    if (!keep) {
      auto ticker = entry.ticker.lock();
      keep = ticker && ticker->Tick(dt);
    }
    if (!keep) continue;
    if (kept != i) current[kept] = std::move(entry);
    ++kept;
  }
  current.resize(kept);
  current.insert(current.end(), std::make_move_iterator(tickers.begin()), std::make_move_iterator(tickers.end()));
  tickers.clear();
  tickers.swap(current);
  timers.Advance(dt, frame);
}

FontLibrary& UIStage::Fonts() {
  if (!fonts) fonts = std::make_unique<FontLibrary>(textures);
  return *fonts;
}

void UIStage::BuildDrawList(DrawList& out, int framebufferWidth, int framebufferHeight) {
  out.Clear();
  out.framebufferWidth = framebufferWidth;
  out.framebufferHeight = framebufferHeight;
  out.textures = &textures;
  UpdateRootSize();
  // Framebuffer pixels per logical unit, which may differ from the content scale: a 1440 pixel
  // framebuffer over a 720 unit root gives 2.
  const float pixelScale = root->Width() > 0 ? float(framebufferWidth) / root->Width() : 1.0f;
  PaintContext ctx{out, textures, &Fonts(), pixelScale, Rect{0, 0, float(framebufferWidth), float(framebufferHeight)}};
  root->Paint(ctx, Affine::Scale({pixelScale, pixelScale}), 1.0f);
}

void UIStage::Render(IUiRenderer& renderer, int framebufferWidth, int framebufferHeight) {
  DrawList list;
  BuildDrawList(list, framebufferWidth, framebufferHeight);
  renderer.RenderDrawList(list);
}

}  // namespace engine::ui
