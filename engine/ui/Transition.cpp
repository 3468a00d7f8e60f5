/*
 * Plays keyframed tracks on UI elements. Start sets the opening values and puts the transition on
 * the stage's ticker list; Tick then moves the clock, and SetTimeTo samples the tracks and writes
 * the results into their elements. The registered flag outlives playing: a stopped transition
 * stays listed until its next Tick returns false.
 */
#include "engine/ui/Transition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/UIStage.h"

namespace engine::ui {
namespace {

// Needs keys sorted by time; times outside them hold the first or last value. With value 0 at 1 s
// and 10 at 3 s under linear easing, t = 2 gives p = 0.5 and the value 5.
glm::vec4 Sample(const TransitionTrack& track, float t) {
  const auto& keys = track.keys;
  if (keys.empty()) return glm::vec4(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const TransitionKey& a = keys[i];
    const TransitionKey& b = keys[i + 1];
    if (t < b.time) {
      // Visibility steps instead of blending: the earlier key holds until the next one's time.
      if (track.property == TransitionProperty::Visible) return a.value;
      const float span = b.time - a.time;
      const float p = span > 0.0f ? Ease(b.ease, (t - a.time) / span) : 1.0f;
      return a.value + (b.value - a.value) * p;
    }
  }
  return keys.back().value;
}

void Apply(UIElement& e, TransitionProperty property, const glm::vec4& v) {
  switch (property) {
    case TransitionProperty::X: e.SetX(v.x); break;
    case TransitionProperty::Y: e.SetY(v.x); break;
    case TransitionProperty::XY: e.SetXY(v.x, v.y); break;
    case TransitionProperty::Scale: e.SetScale(v.x, v.y); break;
    case TransitionProperty::Alpha: e.SetAlpha(std::clamp(v.x, 0.0f, 1.0f)); break;
    case TransitionProperty::Rotation: e.SetRotation(v.x); break;
    case TransitionProperty::Visible: e.SetVisible(v.x >= 0.5f); break;
    case TransitionProperty::Color: e.SetColor({v.x, v.y, v.z, v.w}); break;
  }
}

}  // namespace

void Transition::AddTrack(TransitionTrack track) {
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const TransitionKey& a, const TransitionKey& b) { return a.time < b.time; });
  // Taken before the move below, which empties track.element; targets and tracks must share their
  // indices.
  targets.push_back(track.element.lock().get());
  tracks.push_back(std::move(track));
  UpdateDuration();
}

void Transition::SetLabel(const std::string& label, float t) {
  labels[label] = std::max(0.0f, t);
  UpdateDuration();  // a label moved earlier may shorten the play
}

void Transition::UpdateDuration() {
  duration = 0.0f;
  for (const auto& track : tracks) {
    if (!track.keys.empty()) duration = std::max(duration, track.keys.back().time);
  }
  for (const auto& [label, time] : labels) duration = std::max(duration, time);
}

float Transition::GetLabelTime(const std::string& label) const {
  const auto it = labels.find(label);
  return it == labels.end() ? std::numeric_limits<float>::quiet_NaN() : it->second;
}

void Transition::Play(std::function<void()> onComplete) { Start(false, std::move(onComplete)); }

void Transition::PlayReverse(std::function<void()> onComplete) { Start(true, std::move(onComplete)); }

void Transition::Start(bool reverse, std::function<void()> onComplete) {
  const auto keepAlive = shared_from_this();
  // Runs the old callback before its slot is overwritten below; keepAlive covers a callback that
  // drops the last owner.
  if (playing) Finish(true);
  reversed = reverse;
  playsLeft = repeat;
  completion = std::move(onComplete);
  time = reverse ? Duration() : 0.0f;
  SetTimeTo(time);
  UIStage* stage = UIStage::Current();
  if (!stage) {
    // Nothing will advance the clock: end the play now rather than never.
    playing = true;
    Finish(true);
    return;
  }
  playing = true;
  // A transition stopped and replayed between two ticks is still listed; a second entry would
  // advance it twice a frame.
  if (!registered) {
    registered = true;
    stage->AddTicker(weak_from_this());
  }
}

void Transition::SetTimeTo(float t) {
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const TransitionTrack& track = tracks[i];
    // The raw pointer in targets is valid only while the weak reference is, so this test comes
    // first.
    if (track.element.expired()) continue;
    UIElement& element = *targets[i];
    if (!element.IsDisposed()) Apply(element, track.property, Sample(track, t));
  }
}

void Transition::Stop(bool setToEnd, bool runCallback) {
  if (!playing) return;
  if (setToEnd) SetTimeTo(reversed ? 0.0f : Duration());
  Finish(runCallback);
}

void Transition::Finish(bool runCallback) {
  playing = false;
  // Moved out before the call, so a play started by the callback can store its own completion.
  auto callback = std::move(completion);
  completion = nullptr;
  if (runCallback && callback) callback();
}

bool Transition::Tick(float dt) {
  if (!playing) {
    registered = false;
    return false;
  }
  time += reversed ? -dt : dt;
  const bool ended = reversed ? time <= 0.0f : time >= duration;
  if (!ended) {
    SetTimeTo(time);
    return true;
  }
  // Counts extra plays, so a repeat of 2 gives three in all, while -1 is never counted down and
  // loops. Time past the end is dropped, not carried over.
  if (playsLeft != 0) {
    if (playsLeft > 0) --playsLeft;
    time = reversed ? duration : 0.0f;
    SetTimeTo(time);
    return true;
  }
  time = reversed ? 0.0f : duration;
  SetTimeTo(time);
  const auto keepAlive = shared_from_this();  // the callback may let go of the transition
  // The registered flag is still true here, so a Play from the callback adds no second entry;
  // returning true keeps this one.
  Finish(true);
  registered = playing;  // the callback may have started a new play
  return playing;
}

}  // namespace engine::ui
