// Internal to engine/tween: the timeline nodes behind Tween handles. A node
// plays cycles of `duration` seconds after a delay; Goto(t) puts it at time t
// since its start, crossing cycle ends in order so that legs of a sequence
// always finish on their end values and callbacks fire once per crossing.
#pragma once

#include <cstdint>  // tweeny needs the fixed-width integer types declared first

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <tweeny/tweeny.h>
#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/tween/Tween.h"

namespace engine {

// tweeny measures a segment in uint16 milliseconds and interpolates at whole
// milliseconds; each leg is therefore one segment of the longest length,
// seeked by progress, and its real duration is kept here in seconds.
inline constexpr std::uint16_t kTweenSegmentMilliseconds = 65535;

// One of tweeny's easings: the value at a position (0 to 1) between two ends.
using TweenEaseFunction = float (*)(float position, float start, float end);
TweenEaseFunction EaseFunction(Ease ease);
// What a tweeny segment of kTweenSegmentMilliseconds with this easing gives
// when seeked to a progress: the progress clipped to [0, 1] and cut to whole
// milliseconds, then eased. Worked out here, bit for bit as tweeny does it,
// so a leg needs no tweeny curve of its own.
float SegmentValue(TweenEaseFunction ease, float progress, float start, float end);
// "Before the start of the cycle" for a span that begins a cycle.
inline constexpr double kTweenBeforeStart = -1.0;

struct TweenNode {
  virtual ~TweenNode() = default;

  // settings
  double delay = 0.0;
  double duration = 0.0;  // one cycle
  int loops = 1;          // -1: without end
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  TweenTime time = TweenTime::Game;
  WeakRef<SceneObject> link;
  bool linked = false;
  std::function<void()> onComplete;

  // state
  TweenNode* parent = nullptr;  // the sequence that owns it
  bool paused = false;
  bool killed = false;
  bool completed = false;
  double elapsed = 0.0;
  long long lastCycle = -1;
  double lastPosition = 0.0;

  bool Ended() const { return parent ? parent->Ended() : killed || completed; }
  bool Endless() const { return loops < 0; }
  double Total() const {
    return Endless() ? std::numeric_limits<double>::infinity() : delay + duration * double(loops);
  }

  void Goto(double t);
  void ResetPlayback() {
    lastCycle = -1;
    lastPosition = 0.0;
    ResetChildren();
  }

  // Plays the span [from, to] of one cycle (backwards when to < from).
  virtual void Render(double from, double to) = 0;
  virtual void ResetChildren() {}
};

// A value between a start (fixed, or read when the tween starts) and an end.
// It reaches its value either through a transform of an object (read and
// written by plain functions, the object held weakly: a tween that outlives
// it touches nothing) or through a getter and a setter.
template <class T>
struct TweenValueNode final : TweenNode {
  WeakRef<SceneObject> subject;  // the object whose transform `read` and `write` use
  T (*read)(Transform&) = nullptr;
  void (*write)(Transform&, const T&) = nullptr;
  std::function<T()> getter;  // empty when the start is fixed
  std::function<void(const T&)> setter;
  T start{};
  T end{};
  bool ready = false;
  TweenEaseFunction easing = nullptr;  // the ease as it was when the tween started

  void Render(double /*from*/, double to) override;
  void Prepare();
  void Set(const T& value);
};

struct TweenCallbackNode final : TweenNode {
  std::function<void()> call;
  void Render(double, double) override {
    if (call) call();
  }
};

struct TweenSequenceNode final : TweenNode {
  struct Child {
    double at;
    std::shared_ptr<TweenNode> node;
  };
  std::vector<Child> children;
  double appendAt = 0.0;  // where the next Append goes

  void Add(double at, std::shared_ptr<TweenNode> child);
  void Render(double from, double to) override;
  void ResetChildren() override {
    for (auto& child : children) child.node->ResetPlayback();
  }
};

// A path of offsets from where the object stood when the shake started.
struct TweenShakeNode final : TweenNode {
  WeakRef<SceneObject> target;
  std::vector<glm::vec3> waypoints;  // first and last are zero
  glm::vec3 origin{0.0f};
  bool ready = false;

  void Render(double from, double to) override;
};

// Validates a duration given by a caller: negative and non-finite count as 0.
double SafeTweenDuration(float seconds, const char* what);

}  // namespace engine
