// A running tween, seen through a weak handle: a float, vector or position
// animation, a sequence of them, a delayed call or a shake. The tween system
// owns it; the handle reads as ended once it has completed or been killed, or
// its linked object was destroyed. A default handle is ended.
//
//   engine::Sequence patrol = engine::Tweens::CreateSequence();
//   patrol.Append(engine::Tweens::MoveLocalX(t, 8.0f, 1.5f).SetEase(engine::Ease::Linear))
//         .Append(engine::Tweens::MoveLocalX(t, 5.0f, 1.5f).SetEase(engine::Ease::Linear));
//   patrol.SetLoops(-1);
//
// A tween starts at the first tween update after it was made (after the
// frame's Update), so settings chained where it is made apply from its start.
// A tween that moves "to" a value takes its start value when it starts (for a
// leg of a sequence: when the sequence reaches it) and keeps it for its loops.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class SceneObject;

// Penner's easings, as tweeny implements them.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;

enum class LoopType {
  Restart,  // each cycle starts again from the beginning
  Yoyo      // every other cycle runs backwards
};

enum class TweenTime {
  Game,  // scaled frame time: stops with the time scale at 0
  Real   // unscaled frame time
};

struct TweenNode;

class Tween {
 public:
  Tween() = default;

  // Settings; each returns the handle for chaining.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);                                 // before the first cycle only
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // count -1: without end
  Tween& SetTime(TweenTime time);
  // Ends the tween, without completing it, once the object is destroyed.
  Tween& SetLink(SceneObject* target);
  Tween& OnComplete(std::function<void()> callback);

  void Pause();
  void Resume();
  // Ends the tween; with complete, it first jumps to its end and calls its completion.
  void Kill(bool complete = false);

  bool IsActive() const;  // neither completed nor killed
  bool IsEnded() const { return !IsActive(); }
  bool IsPlaying() const;  // active and not paused
  // One cycle, or all cycles and the delay (infinite for endless loops).
  float Duration(bool includeLoops = false) const;
  float Elapsed() const;  // time played since it was made, delay included

  explicit Tween(std::weak_ptr<TweenNode> node) : node(std::move(node)) {}
  std::shared_ptr<TweenNode> NodeForEngine() const { return node.lock(); }

 protected:
  std::weak_ptr<TweenNode> node;
};

// Tweens played one after another. A tween appended to a sequence belongs to
// it: the sequence alone plays, pauses and kills it.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<TweenNode> node) : Tween(std::move(node)) {}

  Sequence& Append(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  // Starts the tween at a given time of the sequence, beside what else plays then.
  Sequence& Insert(float atSeconds, const Tween& tween);
};

}  // namespace engine
