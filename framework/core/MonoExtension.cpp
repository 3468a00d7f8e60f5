/*
 * Runs a component's delayed calls, event access and lifecycle hooks. Each delay method moves its
 * arguments into a free coroutine and starts it on the component, so the coroutine owns what it
 * needs after the caller returns. Event calls go through one receiver, made on first use. Engine
 * notifications pass through Guarded to the virtual hooks, and an exception thrown there ends up
 * in the log.
 */
#include "framework/core/MonoExtension.h"

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace TamberGameFramework {
namespace {

// Holds go weakly because it may be destroyed before the frame ends; onHideComplete runs even
// then.
engine::Routine DelayHideRoutine(engine::WeakRef<engine::SceneObject> go, std::function<void()> onHideComplete) {
  co_await engine::WaitForEndOfFrame{};
  if (go) go->SetActive(false);
  if (onHideComplete) onHideComplete();
}

engine::Routine DelayActionRoutine(std::function<void()> action, int delayFrame) {
  // The wait is measured against the absolute frame number: started in frame 10 with delayFrame 2,
  // it calls at the end of frame 12. With 0 or less the loop never suspends.
  const long long frame = engine::Time::FrameCount();
  while (engine::Time::FrameCount() < frame + delayFrame) co_await engine::WaitForEndOfFrame{};
  if (action) action();
}

engine::Routine DelayTimeRoutine(std::function<void()> action, float time) {
  co_await engine::WaitForSeconds{time};
  if (action) action();
}

engine::Routine ConditionRoutine(std::function<bool()> condition, std::function<void()> action, float delayCondition,
                                 float delayTime) {
  // A delay of zero or less skips its wait altogether, and a condition that already holds costs no
  // extra frame.
  if (delayCondition > 0.0f) co_await engine::WaitForSeconds{delayCondition};
  while (condition && !condition()) co_await engine::WaitForNextFrame{};
  if (delayTime > 0.0f) co_await engine::WaitForSeconds{delayTime};
  if (action) action();
}

}  // namespace

engine::SceneObject* MonoExtension::_CachedSceneObject() {
  if (!cachedSceneObject) cachedSceneObject = &GetSceneObject();
  return cachedSceneObject.Get();
}

// The node is a raw pointer, so the weak owner kept beside it decides whether it may still be
// returned.
engine::Transform* MonoExtension::_CachedNode() {
  if (!cachedNodeOwner) {
    cachedNodeOwner = &GetSceneObject();
    cachedNode = &GetTransform();
  }
  return cachedNodeOwner ? cachedNode : nullptr;
}

EventReceiver& MonoExtension::_CachedEvent() {
  if (!cachedEvent) cachedEvent = std::make_unique<EventReceiver>();
  return *cachedEvent;
}

void MonoExtension::SubscribeToEvent(std::string_view evtName, EventCallback callback) {
  _CachedEvent().SubscribeToEvent(evtName, std::move(callback));
}

void MonoExtension::UnsubscribeFromEvent(std::string_view evtName) { _CachedEvent().UnsubscribeFromEvent(evtName); }

void MonoExtension::UnsubscribeFromAllEvents() { _CachedEvent().UnsubscribeFromAllEvents(); }

void MonoExtension::SendEvent(std::unique_ptr<BaseEvent> evt) { _CachedEvent().SendEvent(std::move(evt)); }

engine::RoutineHandle MonoExtension::DelayHide(engine::SceneObject* go, std::function<void()> onHideComplete) {
  return StartRoutine(DelayHideRoutine(go, std::move(onHideComplete)));
}

engine::RoutineHandle MonoExtension::DelayAction(std::function<void()> action, int delayFrame) {
  return StartRoutine(DelayActionRoutine(std::move(action), delayFrame));
}

engine::RoutineHandle MonoExtension::DelayTimeAction(std::function<void()> action, float time) {
  return StartRoutine(DelayTimeRoutine(std::move(action), time));
}

engine::RoutineHandle MonoExtension::ConditionAction(std::function<bool()> condition, std::function<void()> action,
                                                     float delayCondition, float delayTime) {
  return StartRoutine(ConditionRoutine(std::move(condition), std::move(action), delayCondition, delayTime));
}

// An override replaces this, so it has to call it, as MonoSingleton does, for subscriptions to be
// dropped at destruction.
void MonoExtension::OnRelease() { UnsubscribeFromAllEvents(); }

void MonoExtension::OnPause(bool /*isPause*/) {}

// The second handler takes thrown values not derived from std::exception, which have no text to
// log.
bool MonoExtension::Guarded(const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const std::exception& error) {
    engine::Debug::LogError(std::string("<Exception> [Description]: ") + error.what() + " \n[StackTrace]: " +
                            engine::StackTraceOf(error));
  } catch (...) {
    engine::Debug::LogError("<Exception> [Description]: unknown exception \n[StackTrace]: ");
  }
  return false;
}

// These ignore Guarded's result: a hook that throws is logged and stays half done, with no retry.
void MonoExtension::Awake() { Guarded([this] { OnAwake(); }); }
void MonoExtension::Start() { Guarded([this] { OnStart(); }); }
void MonoExtension::OnDestroy() { Guarded([this] { OnRelease(); }); }
void MonoExtension::OnApplicationPause(bool paused) { Guarded([this, paused] { OnPause(paused); }); }
void MonoExtension::OnEnable() { Guarded([this] { OnBecameEnable(); }); }
void MonoExtension::OnDisable() { Guarded([this] { OnBecameDisable(); }); }

}  // namespace TamberGameFramework
