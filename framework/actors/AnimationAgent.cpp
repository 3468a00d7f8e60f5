/*
 * Passes parameter writes to the animator found below the actor and carries clip events back to
 * callbacks. OnCreate has to run first: it finds the animator and hooks this agent to the receiver
 * component beside it. An event added to a clip names the receiver's function, so when it fires it
 * travels through Listener to OnAnimationEvent and on to Dispatch, which either forwards it to
 * another agent or runs the callbacks registered here. A per-world record counts the agents and
 * remembers which events were added to each clip, because agents can share clips.
 */
#include "framework/actors/AnimationAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/actors/Actor.h"
#include "framework/actors/AnimationEventReceiver.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {

namespace {
// Agents that forward to each other in a ring would otherwise never stop.
constexpr int kMaxForwardHops = 16;

// Shared by the agents of one world, as the clips they name are.
struct SharedAgentRecords final : engine::WorldService {
  int animationAgentCount = 0;
  std::unique_ptr<AnimationAgent::EventMap> animKeyEventMap;
};

SharedAgentRecords& Shared() { return engine::CurrentWorldService<SharedAgentRecords>(); }
}  // namespace

int AnimationAgent::AnimationAgentCount() { return Shared().animationAgentCount; }
const AnimationAgent::EventMap* AnimationAgent::AnimKeyEventMap() { return Shared().animKeyEventMap.get(); }

void AnimationAgent::OnCreate() {
  if (!Shared().animKeyEventMap) Shared().animKeyEventMap = std::make_unique<EventMap>();
  eventedClips.clear();
  animationFunctionCallbacks.clear();
  ++Shared().animationAgentCount;
  // The animator may sit on a child object, so the receiver below is put on the animator's own
  // object and not on the actor's. With no actor or no animator the agent stays usable, but its
  // setters do nothing.
  animator = actor ? actor->GetSceneObject().GetComponentInChildren<engine::Animator>(true) : nullptr;
  if (engine::Animator* found = animator.Get()) {
    engine::SceneObject& holder = found->GetSceneObject();
    auto* receiver = holder.GetComponent<AnimationEventReceiver>();
    if (!receiver) receiver = holder.AddComponent<AnimationEventReceiver>();
    // Listener holds one function: a second agent created for the same animator takes the events
    // over from the first.
    receiver->Listener = [this](engine::AnimationEvent& evt) { OnAnimationEvent(evt); };
  }
}

// Null without an animator or a match; when several clips match, the first one listed wins.
engine::AnimationClipPtr AnimationAgent::GetClip(const std::string& name) const {
  engine::Animator* found = animator.Get();
  if (!found) return nullptr;
  for (const auto& clip : found->AnimationClips()) {
    if (GeneralUtils::IsStringEqual(clip->Name(), name)) return clip;
  }
  return nullptr;
}

// Returns the hash of the name, or 0 when there is no animator and nothing was set.
int AnimationAgent::SetTrigger(const std::string& name) {
  engine::Animator* found = animator.Get();
  if (!found) return 0;
  found->SetTrigger(name);
  return engine::Animator::StringToHash(name);
}

int AnimationAgent::SetTrigger(int id) {
  engine::Animator* found = animator.Get();
  if (!found) return 0;
  found->SetTrigger(id);
  return id;
}

int AnimationAgent::ResetTrigger(const std::string& name) {
  engine::Animator* found = animator.Get();
  if (!found) return 0;
  found->ResetTrigger(name);
  return engine::Animator::StringToHash(name);
}

int AnimationAgent::ResetTrigger(int id) {
  engine::Animator* found = animator.Get();
  if (!found) return 0;
  found->ResetTrigger(id);
  return id;
}

void AnimationAgent::SetBool(const std::string& name, bool value) {
  if (engine::Animator* found = animator.Get()) found->SetBool(name, value);
}
void AnimationAgent::SetBool(int id, bool value) {
  if (engine::Animator* found = animator.Get()) found->SetBool(id, value);
}
void AnimationAgent::SetInt(const std::string& name, int value) {
  if (engine::Animator* found = animator.Get()) found->SetInteger(name, value);
}
void AnimationAgent::SetInt(int id, int value) {
  if (engine::Animator* found = animator.Get()) found->SetInteger(id, value);
}
void AnimationAgent::SetFloat(const std::string& name, float value) {
  if (engine::Animator* found = animator.Get()) found->SetFloat(name, value);
}
// Unlike the overload by name, this one also drops the value when there is no actor or its object
// is inactive in the hierarchy.
void AnimationAgent::SetFloat(int id, float value) {
  engine::Animator* found = animator.Get();
  if (found && actor && actor->GetSceneObject().ActiveInHierarchy()) found->SetFloat(id, value);
}

void AnimationAgent::AddAnimationEvent(const std::string& animationName, float eventTime,
                                       const std::string& strParameter, int intParameter) {
  if (auto clip = GetClip(animationName)) AddAnimationEvent(clip, {eventTime, intParameter, strParameter});
}

// Adds an event once per clip, whichever agent asks: a second call with time 0.5, type 0 and
// parameter "Hit#3" finds the first in the shared map and changes nothing.
void AnimationAgent::AddAnimationEvent(const engine::AnimationClipPtr& clip, const AnimationFrameEventData& data) {
  if (!clip) return;
  if (!Shared().animKeyEventMap) Shared().animKeyEventMap = std::make_unique<EventMap>();
  (*Shared().animKeyEventMap)[clip];
  if (Contain(clip, data)) return;
  engine::AnimationEvent evt;
  evt.time = data.FrameTime;
  evt.functionName = AnimationEventReceiver::kFunctionName;
  evt.stringParameter = data.EventParameter;
  evt.intParameter = data.EventType;
  evt.messageRequiresReceiver = false;
  clip->AddEvent(evt);
  (*Shared().animKeyEventMap)[clip].push_back(evt);
  // Gets one entry per added event, so a clip given three events is listed three times.
  eventedClips.push_back(clip);
}

// Time is compared as an exact float, so 0.5 and 0.5001 count as two different events.
bool AnimationAgent::Contain(const engine::AnimationClipPtr& clip, const AnimationFrameEventData& data) const {
  if (!Shared().animKeyEventMap) return false;
  const auto it = Shared().animKeyEventMap->find(clip);
  if (it == Shared().animKeyEventMap->end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const engine::AnimationEvent& e) {
    return e.time == data.FrameTime && e.stringParameter == data.EventParameter && e.intParameter == data.EventType;
  });
}

// Replaces the whole event list of each clip this agent added to, so events that other agents put
// on those clips go too. The map entry is emptied along with it; otherwise Contain would still
// report the events and they could not be added again.
void AnimationAgent::ClearAnimationEvents() {
  for (const auto& clip : eventedClips) {
    clip->SetEvents(emptyEventList);
    if (Shared().animKeyEventMap) (*Shared().animKeyEventMap)[clip].clear();
  }
  eventedClips.clear();
}

void AnimationAgent::ClearAnimationEvents(const std::string& animationName) {
  const auto clip = GetClip(animationName);
  if (!clip || !Shared().animKeyEventMap || !Shared().animKeyEventMap->contains(clip)) return;
  clip->SetEvents(emptyEventList);
  (*Shared().animKeyEventMap)[clip].clear();
  if (const auto it = std::find(eventedClips.begin(), eventedClips.end(), clip); it != eventedClips.end()) {
    eventedClips.erase(it);
  }
}

void AnimationAgent::RegisterEventCallback(const std::string& functionName, AnimationEventCallback callback) {
  animationFunctionCallbacks[functionName].push_back(std::move(callback));
}

void AnimationAgent::DispatchAnimationEvent(engine::AnimationEvent& evt) { Dispatch(evt, 0); }

void AnimationAgent::Dispatch(engine::AnimationEvent& evt, int hops) {
  // Only an empty reference is filled, so along a chain of forwards the first agent that has an
  // actor stays the event's source.
  if (!evt.objectReferenceParameter && actor) evt.objectReferenceParameter = engine::WeakRef<engine::Object>(actor);
  // An agent targeting itself handles the event locally. Any other target takes it over
  // completely, and the callbacks registered here do not run.
  if (eventTarget && eventTarget != this) {
    // For two agents pointing at each other, hops 0 to 15 forward and the agent reached at hop 16
    // drops the event.
    if (hops >= kMaxForwardHops) {
      engine::Debug::LogWarning("#AnimationAgent::DispatchAnimationEvent, event targets form a ring; event dropped");
      return;
    }
    eventTarget->Dispatch(evt, hops + 1);
    return;
  }
  const int k = evt.intParameter;
  // These types never reach the callbacks, even when the parameter names a registered function.
  if (k == FX || k == SFX || k == SKILL) return;
  if (k == CAMERA_EFFECT) {
    evt.intParameter = 0;
    return;
  }
  if (evt.stringParameter.empty()) return;
  // "Hit#3" runs the callbacks registered under "Hit" with the parameter cut down to "3"; in
  // "Hit#3#4" the last piece is lost. A plain "Hit" passes an empty parameter.
  const std::vector<std::string> pieces = GeneralUtils::SplitString(evt.stringParameter, "#");
  const auto it = animationFunctionCallbacks.find(pieces.front());
  if (it == animationFunctionCallbacks.end()) return;
  evt.stringParameter = pieces.size() > 1 ? pieces[1] : std::string{};
  const auto callbacks = it->second;  // a callback may register more
  // Callbacks run in the order of registration and share one event, so a change made by one is
  // seen by the next.
  for (const auto& callback : callbacks) callback(evt);
}

void AnimationAgent::DisposeManaged() {
  // Gives back the count taken in OnCreate. The last agent has to clear its clips before the map
  // and eventedClips go, since clearing reads both.
  if (--Shared().animationAgentCount <= 0) {
    ClearAnimationEvents();
    Shared().animKeyEventMap.reset();
  }
  eventedClips.clear();
  animationFunctionCallbacks.clear();
  eventTarget = nullptr;
  Agent::DisposeManaged();
}

}  // namespace TamberGameFramework
