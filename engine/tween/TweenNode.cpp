/*
 * Turns a time into rendered values. Goto takes off the delay, finds the cycle and the position in
 * it, and hands Render a span; a sequence's Render passes that on to its children's Goto, so
 * nested sequences recurse until a leaf acts. lastCycle and lastPosition persist between Goto
 * calls, so a later span can pick up where the last one stopped. Value and shake nodes capture
 * their starting state at their first Render, not when they are built.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The argument serves only to deduce the easing's type, whose static run<float> becomes a plain
// function pointer.
template <class Easing>
TweenEaseFunction Run(Easing) {
  return &Easing::template run<float>;
}

}  // namespace

TweenEaseFunction EaseFunction(Ease ease) {
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return Run(E::linear);
    case Ease::InSine: return Run(E::sinusoidalIn);
    case Ease::OutSine: return Run(E::sinusoidalOut);
    case Ease::InOutSine: return Run(E::sinusoidalInOut);
    case Ease::InQuad: return Run(E::quadraticIn);
    case Ease::OutQuad: return Run(E::quadraticOut);
    case Ease::InOutQuad: return Run(E::quadraticInOut);
    case Ease::InCubic: return Run(E::cubicIn);
    case Ease::OutCubic: return Run(E::cubicOut);
    case Ease::InOutCubic: return Run(E::cubicInOut);
    case Ease::InBack: return Run(E::backIn);
    case Ease::OutBack: return Run(E::backOut);
    case Ease::InOutBack: return Run(E::backInOut);
  }
  // Reached only by a value outside the enum.
  return Run(E::linear);
}

float SegmentValue(TweenEaseFunction ease, float progress, float start, float end) {
  // tweeny's seek and interpolate for a segment that is its tween's only one:
  // the segment and the tween both last `total` milliseconds.
  constexpr auto total = static_cast<float>(kTweenSegmentMilliseconds);
  const float p = std::max(0.0f, std::min(progress, 1.0f));
  // Keep the double subtraction: p * total alone can round differently from tweeny. The cast cuts
  // down, so progress 0.5 gives 32767.5, then 32767, and a position just under one half.
  const auto milliseconds = static_cast<std::uint32_t>(total - (total - p * total));
  float position = static_cast<float>(milliseconds) / total;
  if (position > 1.0f) position = 1.0f;
  return ease(position, start, end);
}

double SafeTweenDuration(float seconds, const char* what) {
  if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
  Debug::LogWarning(fmt::format("Tween: {} of {} seconds is not usable; 0 is used", what, seconds));
  return 0.0;
}

void TweenNode::Goto(double t) {
  t -= delay;
  if (t < 0.0) return;  // still in its delay
  if (duration <= 0.0) {
    Render(kTweenBeforeStart, 0.0);
    lastCycle = 0;
    return;
  }
  long long cycle = 0;
  double local = 0.0;
  // At the exact end, floor would open a cycle too many: with duration 2, loops 3 and t 6 it gives
  // cycle 3 at 0, where this branch gives cycle 2 at 2.
  if (!Endless() && t >= duration * double(loops)) {
    cycle = std::max(loops, 1) - 1;
    local = duration;
  } else {
    cycle = static_cast<long long>(std::floor(t / duration));
    local = std::min(t - double(cycle) * duration, duration);
  }
  const auto backwards = [&](long long c) { return loopType == LoopType::Yoyo && c % 2 == 1; };
  const double position = backwards(cycle) ? duration - local : local;
  if (lastCycle < 0) {
    if (backwards(cycle)) {
      // Children must reach their ends before they can be played backwards.
      Render(kTweenBeforeStart, duration);
      Render(duration, position);
    } else {
      Render(kTweenBeforeStart, position);
    }
  } else if (cycle == lastCycle) {
    Render(lastPosition, position);
  } else {
    Render(lastPosition, backwards(lastCycle) ? 0.0 : duration);  // the last cycle ends first
    if (loopType == LoopType::Restart) {
      // Without the reset, children would go on from their old lastCycle instead of starting
      // afresh.
      ResetChildren();
      Render(kTweenBeforeStart, position);
    } else {
      // Starts at the turning point itself, not before it, so a callback sitting there, just fired
      // by the closing span, does not fire again.
      Render(backwards(cycle) ? duration : 0.0, position);
    }
  }
  lastCycle = cycle;
  lastPosition = position;
}

// Runs once, since ready is never cleared: later cycles reuse the same start and easing.
template <class T>
void TweenValueNode<T>::Prepare() {
  if (read) {
    SceneObject* object = subject.Get();
    start = object ? read(object->GetTransform()) : T{};
  } else if (getter) {
    start = getter();
  }
  easing = EaseFunction(ease);
  ready = true;
}

template <class T>
void TweenValueNode<T>::Set(const T& value) {
  if (write) {
    if (SceneObject* object = subject.Get()) write(object->GetTransform(), value);
  } else if (setter) {
    setter(value);
  }
}

template <class T>
void TweenValueNode<T>::Render(double /*from*/, double to) {
  if (!ready) Prepare();
  const float progress = duration > 0.0 ? float(std::clamp(to / duration, 0.0, 1.0)) : 1.0f;
  // tweeny's ends are exact at 0 and 1; in between it resolves 1/65535 of the leg.
  if (progress >= 1.0f) {
    Set(end);
  } else if (progress <= 0.0f) {
    Set(start);
  } else if constexpr (std::is_same_v<T, float>) {
    Set(SegmentValue(easing, progress, start, end));
  } else {
    Set(glm::vec3(SegmentValue(easing, progress, start.x, end.x), SegmentValue(easing, progress, start.y, end.y),
                  SegmentValue(easing, progress, start.z, end.z)));
  }
}

// The template bodies live in this file, so another value type needs its own line here to link.
template struct TweenValueNode<float>;
template struct TweenValueNode<glm::vec3>;

void TweenSequenceNode::Add(double at, std::shared_ptr<TweenNode> child) {
  if (child->Endless()) {
    Debug::LogWarning("Tween: an endless tween inside a sequence plays one cycle");
    // Must precede Total(), which is infinite for an endless child and would make the sequence's
    // duration infinite too.
    child->loops = 1;
  }
  child->parent = this;
  duration = std::max(duration, at + child->Total());
  children.push_back(Child{at, std::move(child)});
}

void TweenSequenceNode::Render(double from, double to) {
  if (to >= from) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      const Child child = children[i];  // a callback may append to the sequence
      const double total = child.node->Total();
      // The span leaves out `from` and includes `to`, so a callback fires once. With two 1.5 s
      // legs and a span from 1.4 to 1.6, the first leg is clamped to its end at 1.5, then the
      // second goes to 0.1 and reads its start from the finished first.
      if (child.at + total > from && child.at <= to) child.node->Goto(std::clamp(to - child.at, 0.0, total));
    }
  } else {
    for (std::size_t i = children.size(); i-- > 0;) {
      const Child child = children[i];
      const double total = child.node->Total();
      if (child.at < from && child.at + total >= to) child.node->Goto(std::clamp(to - child.at, 0.0, total));
    }
  }
}

void TweenShakeNode::Render(double /*from*/, double to) {
  SceneObject* object = target.Get();
  if (!object) return;
  Transform& transform = object->GetTransform();
  if (!ready) {
    origin = transform.LocalPosition();
    ready = true;
  }
  // The path needs at least two waypoints.
  const std::size_t segments = waypoints.size() - 1;
  if (duration <= 0.0 || to >= duration) {
    transform.SetLocalPosition(origin);
    return;
  }
  const double step = duration / double(segments);
  // With 4 segments over 1 s, to = 0.6 gives index 2 and progress 0.4. The min keeps index + 1
  // inside the list if the division rounds up.
  const std::size_t index = std::min(segments - 1, static_cast<std::size_t>(std::max(0.0, to) / step));
  const float progress = float(std::clamp((to - double(index) * step) / step, 0.0, 1.0));
  const glm::vec3& a = waypoints[index];
  const glm::vec3& b = waypoints[index + 1];
  const glm::vec3 offset(tweeny::easing::linear.run(progress, a.x, b.x), tweeny::easing::linear.run(progress, a.y, b.y),
                         tweeny::easing::linear.run(progress, a.z, b.z));
  transform.SetLocalPosition(origin + offset);
}

}  // namespace engine
