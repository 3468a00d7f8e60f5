// Base of every framework and game component. It turns the engine's lifecycle
// notifications into the framework's hooks, each behind an exception guard
// that logs the failure and lets the application go on; it caches the scene
// object, its node and its event receiver, forwards subscriptions to the bus,
// and offers delayed calls that run as frame routines on the component.
// Per-frame hooks (Update and the like) are the engine's own and unguarded here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "framework/core/EventReceiver.h"

namespace TamberGameFramework {

class MonoExtension : public engine::Component {
 public:
  engine::SceneObject* _CachedSceneObject();
  engine::Transform* _CachedNode();
  EventReceiver& _CachedEvent();

  void SubscribeToEvent(std::string_view evtName, EventCallback callback);
  void UnsubscribeFromEvent(std::string_view evtName);
  void UnsubscribeFromAllEvents();
  void SendEvent(std::unique_ptr<BaseEvent> evt);

  // At the end of this frame: deactivate go, then call onHideComplete.
  engine::RoutineHandle DelayHide(engine::SceneObject* go, std::function<void()> onHideComplete = {});
  // delayFrame <= 0 calls at once; n calls at the end of frame F + n.
  engine::RoutineHandle DelayAction(std::function<void()> action, int delayFrame);
  // After time seconds of game time, never inside the call.
  engine::RoutineHandle DelayTimeAction(std::function<void()> action, float time);
  // Waits delayCondition seconds, then until condition holds (asked once a
  // frame; none counts as met), then delayTime seconds, then calls.
  engine::RoutineHandle ConditionAction(std::function<bool()> condition, std::function<void()> action,
                                        float delayCondition = 0.5f, float delayTime = 0.5f);

 protected:
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnRelease();
  virtual void OnPause(bool isPause);
  virtual void OnBecameEnable() {}
  virtual void OnBecameDisable() {}

  // Runs call behind the guard; true when it returned normally.
  bool Guarded(const std::function<void()>& call);

  void Awake() final;
  void Start() final;
  void OnDestroy() final;
  void OnApplicationPause(bool paused) final;
  void OnEnable() final;
  void OnDisable() final;

 private:
  engine::WeakRef<engine::SceneObject> cachedSceneObject;
  engine::WeakRef<engine::SceneObject> cachedNodeOwner;
  engine::Transform* cachedNode = nullptr;
  std::unique_ptr<EventReceiver> cachedEvent;
};

}  // namespace TamberGameFramework
