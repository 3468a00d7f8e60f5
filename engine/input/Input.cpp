// Per-frame input state: the event queue and the phase rules.
#include "engine/input/Input.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Collects raw events in a queue and turns them into one consistent state per frame. The raw
// operations only append; Advance clears the marks of the last frame, then ApplyQueued feeds the
// queue to Apply, which changes the state or refuses an event that would hide a phase. Refused
// events go back into the queue for the next frame. The getters read only the applied state, so an
// event is invisible until the next Advance.
const Touch& NoTouch() {
  static const Touch none{-1, {0, 0}, {0, 0}, TouchPhase::Canceled};
  return none;
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

Input::Input() = default;
Input::~Input() = default;

Input& Input::Current() { return World::Current().GetOrAddSystem<Input>(); }

void Input::TouchDown(int id, glm::vec2 position) { queue.push_back({Kind::TouchDown, id, position}); }
void Input::TouchMove(int id, glm::vec2 position) { queue.push_back({Kind::TouchMove, id, position}); }
void Input::TouchUp(int id, glm::vec2 position) { queue.push_back({Kind::TouchUp, id, position}); }
void Input::TouchCancel(int id) { queue.push_back({Kind::TouchCancel, id}); }
void Input::KeyDown(KeyCode key) { queue.push_back({Kind::KeyDown, int(key)}); }
void Input::KeyUp(KeyCode key) { queue.push_back({Kind::KeyUp, int(key)}); }
void Input::GamepadButtonDown(GamepadButton button) { queue.push_back({Kind::ButtonDown, int(button)}); }
void Input::GamepadButtonUp(GamepadButton button) { queue.push_back({Kind::ButtonUp, int(button)}); }
void Input::GamepadAxisMotion(GamepadAxis axis, float value) {
  queue.push_back({Kind::Axis, int(axis), {0, 0}, std::clamp(value, -1.0f, 1.0f)});
}
void Input::MouseMove(glm::vec2 position) { queue.push_back({Kind::Mouse, 0, position}); }

// Each Frame marker ends one frame's share of the queue. With frames = 2 from x 0 to x 100, the
// press at 0 comes in the first frame, moves to 50 and 100 in the next two, and the release in the
// fourth. A count below 1 becomes 1, so there is at least one move.
void Input::QueueSwipe(int id, glm::vec2 from, glm::vec2 to, int frames) {
  frames = std::max(frames, 1);
  TouchDown(id, from);
  for (int i = 1; i <= frames; ++i) {
    queue.push_back({Kind::Frame});
    TouchMove(id, from + (to - from) * (float(i) / float(frames)));
  }
  queue.push_back({Kind::Frame});
  TouchUp(id, to);
}

// The pointer goes into the touches vector, so adding or erasing a touch invalidates it.
Touch* Input::FindTouch(int id) {
  const auto it = std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
  return it == touches.end() ? nullptr : &*it;
}

// A false result leaves the state untouched, so the same event can be tried again next frame. True
// means the event is done with, which includes events that are ignored.
bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::TouchDown: {
      Touch* t = FindTouch(e.code);
      if (t && touchesChanged.count(e.code)) return false;  // it ended this frame: press again next frame
      // A press for a touch still held from an earlier frame acts as a move, which keeps finger
      // ids unique in the list.
      if (t) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return true;
      }
      touches.push_back({e.code, e.position, {0, 0}, TouchPhase::Began});
      touchesChanged.insert(e.code);
      return true;
    }
    case Kind::TouchMove: {
      Touch* t = FindTouch(e.code);
      if (!t) return true;  // a move without a press is noise
      if (IsOver(t->phase)) return false;
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // Began outlasts a move in the same frame, or the press would never be seen; position and
      // delta are still updated.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
      Touch* t = FindTouch(e.code);
      // A release without a touch is dropped; refusing it would keep it in the queue forever.
      if (!t) return true;
      if (t->phase == TouchPhase::Began || IsOver(t->phase)) return false;  // let Began be seen first
      // A cancel carries no position, so the touch keeps its last one.
      if (e.kind == Kind::TouchUp) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      touchesChanged.insert(e.code);
      return true;
    }
    case Kind::KeyDown: {
      const auto key = KeyCode(e.code);
      if (keysUp.count(key)) return false;
      // Only a key that was not yet held counts as pressed, so a repeated press does not raise
      // GetKeyDown again.
      if (keysHeld.insert(key).second) keysDown.insert(key);
      return true;
    }
    case Kind::KeyUp: {
      const auto key = KeyCode(e.code);
      if (keysDown.count(key)) return false;
      // A release of a key that is not held leaves no mark in keysUp.
      if (keysHeld.erase(key)) keysUp.insert(key);
      return true;
    }
    case Kind::ButtonDown: {
      const std::size_t b = Index(GamepadButton(e.code));
      // Buttons follow the key rules: at most one change a frame, and a press while held is no new
      // press.
      if (buttonsUp[b]) return false;
      if (!buttonsHeld[b]) buttonsDown[b] = true;
      buttonsHeld[b] = true;
      return true;
    }
    case Kind::ButtonUp: {
      const std::size_t b = Index(GamepadButton(e.code));
      if (buttonsDown[b]) return false;
      if (buttonsHeld[b]) buttonsUp[b] = true;
      buttonsHeld[b] = false;
      return true;
    }
    case Kind::Axis:
      // Axis events never wait, so the last value in a frame wins.
      if (e.code >= 0 && e.code < int(axes.size())) axes[std::size_t(e.code)] = e.value;
      return true;
    case Kind::Mouse: mousePosition = e.position; return true;
    case Kind::Frame: return true;
  }
  return true;
}

void Input::Advance() {
  // Ended touches stayed readable for a whole frame. They go before new events are applied, so a
  // waiting press can reuse the id.
  std::erase_if(touches, [](const Touch& t) { return IsOver(t.phase); });
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  // Apply refuses events on the strength of these marks, so they must be cleared before it runs.
  touchesChanged.clear();
  keysDown.clear();
  keysUp.clear();
  typedText = std::exchange(pendingText, {});
  buttonsDown.fill(false);
  buttonsUp.fill(false);

  std::vector<Event>& applied = appliedThisFrame;  // kept from frame to frame: no allocation a frame
  applied.clear();
  if (frameSource) {
    queue.clear();
    applied = frameSource();
    // Unlike live events, a refused one is not tried again, though the observer still gets the
    // full list. The warning comes once per Input.
    for (const Event& e : applied) {
      // Each event fitted the state when it was seen; one that does not now means the runs differ.
      if (!Apply(e) && !warnedOfMismatch) {
        warnedOfMismatch = true;
        Debug::LogWarning("Input fed in does not fit this frame's state: the replay has gone its own way");
      }
    }
  } else {
    ApplyQueued(applied);
  }
  // The list is reused next frame, so an observer that wants to keep it must copy it.
  if (frameObserver) frameObserver(applied);
}

void Input::ApplyQueued(std::vector<Event>& applied) {
  if (queue.empty()) return;  // most frames: nothing to apply, and a deque costs allocations to make
  std::deque<Event> pending = std::exchange(queue, {});
  std::deque<Event> later;
  // Once an event of a control waits, the control's later events wait behind it.
  std::set<std::pair<int, int>> waiting;
  // The group number keeps equal codes apart: touch 9 is (0, 9) and the Tab key is (1, 9), so one
  // never holds up the other.
  auto control = [](const Event& e) {
    switch (e.kind) {
      case Kind::TouchDown:
      case Kind::TouchMove:
      case Kind::TouchUp:
      case Kind::TouchCancel: return std::make_pair(0, e.code);
      case Kind::KeyDown:
      case Kind::KeyUp: return std::make_pair(1, e.code);
      case Kind::ButtonDown:
      case Kind::ButtonUp: return std::make_pair(2, e.code);
      default: return std::make_pair(3, e.code);
    }
  };
  bool frameOver = false;
  for (const Event& e : pending) {
    // Past the marker everything stays queued in its order; the marker itself is used up.
    if (frameOver) {
      later.push_back(e);
      continue;
    }
    if (e.kind == Kind::Frame) {
      frameOver = true;
      continue;
    }
    const auto key = control(e);
    // For press, release, press of one touch in a single batch, the first frame applies the press
    // and the other two wait. The second frame applies the release, the third the new press.
    if (waiting.count(key) || !Apply(e)) {
      waiting.insert(key);
      later.push_back(e);
    } else {
      applied.push_back(e);
    }
  }
  queue = std::move(later);
}

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= int(touches.size())) return NoTouch();
  return touches[std::size_t(index)];
}

// In the frame of the release this is already false, while GetMouseButtonUp is true.
bool Input::GetMouseButton(int button) const {
  if (button != 0) return false;
  const auto it =
      std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.fingerId == kMouseTouchId; });
  return it != touches.end() && !IsOver(it->phase);
}

bool Input::GetMouseButtonDown(int button) const {
  if (button != 0) return false;
  const auto it =
      std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.fingerId == kMouseTouchId; });
  return it != touches.end() && it->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) const {
  if (button != 0) return false;
  const auto it =
      std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.fingerId == kMouseTouchId; });
  // A canceled touch also counts as the button going up.
  return it != touches.end() && IsOver(it->phase);
}

float Input::GetGamepadAxis(GamepadAxis axis) const {
  // A negative value becomes a huge unsigned one, so the single comparison below rejects both
  // ends.
  const auto i = std::size_t(axis);
  return i < axes.size() ? axes[i] : 0.0f;
}

}  // namespace engine
