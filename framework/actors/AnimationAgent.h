// The agent that drives its actor's animator: parameters by name or id,
// events added to the (shared) clips and dispatched to callbacks registered
// by function name, or forwarded to another agent.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/WeakRef.h"
#include "framework/actors/Agent.h"
#include "framework/actors/AnimationEventTypes.h"

namespace TamberGameFramework {

// Several agents may work on the same clips: what is known about a clip's events is shared, while
// callbacks, the list of touched clips and the forward target belong to one agent.
class AnimationAgent : public Agent {
 public:
  using AnimationEventCallback = std::function<void(engine::AnimationEvent&)>;
  using EventMap = std::map<engine::AnimationClipPtr, std::vector<engine::AnimationEvent>>;

  // Shared by every animation agent.
  static int AnimationAgentCount();
  // Null until an agent is created or adds an event, and again after the last one is disposed of.
  static const EventMap* AnimKeyEventMap();

  void OnCreate() override;

  // Can turn null later, because the agent does not keep the animator alive.
  engine::Animator* GetAnimator() const { return animator.Get(); }
  bool IsExisted(const std::string& clipName) const { return GetClip(clipName) != nullptr; }
  engine::AnimationClipPtr GetClip(const std::string& name) const;
  // The target is neither owned nor watched: it must outlive this agent or be reset with null
  // before it goes.
  void SetEventTarget(AnimationAgent* target) { eventTarget = target; }

  int SetTrigger(const std::string& name);
  int SetTrigger(int id);
  int ResetTrigger(const std::string& name);
  int ResetTrigger(int id);
  void SetBool(const std::string& name, bool value);
  void SetBool(int id, bool value);
  void SetInt(const std::string& name, int value);
  void SetInt(int id, int value);
  void SetFloat(const std::string& name, float value);
  void SetFloat(int id, float value);

  void AddAnimationEvent(const std::string& animationName, float eventTime, const std::string& strParameter,
                         int intParameter);
  void AddAnimationEvent(const engine::AnimationClipPtr& clip, const AnimationFrameEventData& eventData);
  bool Contain(const engine::AnimationClipPtr& clip, const AnimationFrameEventData& eventData) const;
  void ClearAnimationEvents();
  void ClearAnimationEvents(const std::string& animationName);
  // May list a clip more than once.
  const std::vector<engine::AnimationClipPtr>& EventedClips() const { return eventedClips; }

  void RegisterEventCallback(const std::string& functionName, AnimationEventCallback callback);
  void OnAnimationEvent(engine::AnimationEvent& evt) { DispatchAnimationEvent(evt); }

 protected:
  void DispatchAnimationEvent(engine::AnimationEvent& evt);
  void DisposeManaged() override;

 private:
  // hops counts the forwards already made, which lets a ring of targets end.
  void Dispatch(engine::AnimationEvent& evt, int hops);

  std::vector<engine::AnimationClipPtr> eventedClips;
  // Handed to SetEvents to wipe a clip.
  const std::vector<engine::AnimationEvent> emptyEventList{};
  engine::WeakRef<engine::Animator> animator;
  // Keyed by the text before the first "#" of an event's string parameter; one name can hold
  // several callbacks.
  std::map<std::string, std::vector<AnimationEventCallback>> animationFunctionCallbacks;
  AnimationAgent* eventTarget = nullptr;
};

}  // namespace TamberGameFramework
