// A named animation of a component: tracks of keyframes on the position,
// scale, alpha, rotation, visibility or tint of the component itself or of its
// children, with easing per segment, named labels with their times, and a
// completion callback. It plays forwards or in reverse on the stage's
// unscaled clock; with no stage it jumps to its end at once.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Easing.h"
#include "engine/ui/Ticker.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

enum class TransitionProperty { X, Y, XY, Scale, Alpha, Rotation, Visible, Color };

struct TransitionKey {
  float time = 0.0f;
  glm::vec4 value{0.0f};
  EaseType ease = EaseType::Linear;  // shapes the segment that ends at this key
};

struct TransitionTrack {
  std::string target;  // child name; empty for the component itself
  TransitionProperty property = TransitionProperty::Alpha;
  std::vector<TransitionKey> keys;  // sorted by time
  std::weak_ptr<UIElement> element;
};

class Transition : public ITicker, public std::enable_shared_from_this<Transition> {
 public:
  explicit Transition(std::string name) : name(std::move(name)) {}

  const std::string& Name() const { return name; }
  void AddTrack(TransitionTrack track);
  const std::vector<TransitionTrack>& Tracks() const { return tracks; }
  void SetLabel(const std::string& label, float time);
  bool HasLabel(const std::string& label) const { return labels.contains(label); }
  // The time of a label in seconds, or NaN when there is no such label.
  float GetLabelTime(const std::string& label) const;
  // The time of the last key or label.
  float Duration() const { return duration; }
  // Extra plays after the first: 0 plays once, -1 loops until stopped.
  void SetRepeat(int times) { repeat = times; }

  // Plays from the start; a play still running counts as finished first (its
  // callback runs), so a callback is never lost.
  void Play(std::function<void()> onComplete = {});
  void PlayReverse(std::function<void()> onComplete = {});
  // Ends the play; setToEnd leaves the animated values at the end of the play.
  void Stop(bool setToEnd = true, bool runCallback = false);
  bool IsPlaying() const { return playing; }
  bool IsReversed() const { return reversed; }
  float Time() const { return time; }
  // Sets every track to its value at time t, without playing.
  void SetTimeTo(float t);

  // Play automatically when the owner's controller turns to this page.
  void SetTrigger(std::string controller, int page) {
    triggerController = std::move(controller);
    triggerPage = page;
  }
  const std::string& TriggerController() const { return triggerController; }
  int TriggerPage() const { return triggerPage; }

  bool Tick(float dt) override;

 private:
  void Start(bool reverse, std::function<void()> onComplete);
  void UpdateDuration();
  void Finish(bool runCallback);

  std::string name;
  std::vector<TransitionTrack> tracks;
  // Each track's element as it was added, used while its weak reference has
  // not expired (the stage is played on one thread).
  std::vector<UIElement*> targets;
  std::map<std::string, float> labels;
  float duration = 0.0f;  // the time of the last key or label, kept by UpdateDuration
  int repeat = 0;
  int playsLeft = 0;
  bool playing = false;
  bool reversed = false;
  bool registered = false;  // in the stage's ticker list
  float time = 0.0f;
  std::function<void()> completion;
  std::string triggerController;
  int triggerPage = -1;
};

using TransitionPtr = std::shared_ptr<Transition>;

}  // namespace engine::ui
