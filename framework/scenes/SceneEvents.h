// The scene events. They are created with their constructor, not taken from
// the pool, and carry the scene concerned.
#pragma once

#include <nlohmann/json.hpp>

#include "framework/core/BaseEvent.h"

namespace TamberGameFramework {

// Announces the steps of a scene's life over the event bus, each type joining a fixed event name
// to the scene concerned. The scene manager sends the prepare-started and prepare-ended events,
// and the prepare actions send the progress counts between them.
class Scene;

// EventScene is a plain, unowned pointer and may be null, so a receiver checks it and does not
// keep it.
class SceneEvent : public BaseEvent {
 public:
  Scene* EventScene = nullptr;

 protected:
  SceneEvent(const char* name, Scene* scene) : BaseEvent(name), EventScene(scene) {}
};

class ScenePrepareStartedEvent : public SceneEvent {
 public:
  static constexpr const char* EVENT_NAME = "Scene.PrepareStarted";
  explicit ScenePrepareStartedEvent(Scene* scene = nullptr) : SceneEvent(EVENT_NAME, scene) {}
};

// Sent after the scene has become the current one and its LoadScene was called.
class ScenePrepareEndedEvent : public SceneEvent {
 public:
  static constexpr const char* EVENT_NAME = "Scene.PrepareEnded";
  explicit ScenePrepareEndedEvent(Scene* scene = nullptr) : SceneEvent(EVENT_NAME, scene) {}
};

class SceneProgressEvent : public SceneEvent {
 public:
  static constexpr const char* EVENT_NAME = "Scene.Progress";
  SceneProgressEvent(Scene* scene = nullptr, int current = 0, int total = 0)
      : SceneEvent(EVENT_NAME, scene), CurrentProgress(current), TotalProgress(total) {}
  int CurrentProgress = 0;
  int TotalProgress = 0;
  // ordered_json keeps insertion order, so the current count comes out before the total.
  void DescribePayload(nlohmann::ordered_json& out) const override {
    out["CurrentProgress"] = CurrentProgress;
    out["TotalProgress"] = TotalProgress;
  }
};

class SceneStartedEvent : public SceneEvent {
 public:
  static constexpr const char* EVENT_NAME = "Scene.Started";
  explicit SceneStartedEvent(Scene* scene = nullptr) : SceneEvent(EVENT_NAME, scene) {}
};

class SceneDestroyedEvent : public SceneEvent {
 public:
  static constexpr const char* EVENT_NAME = "Scene.Destroyed";
  explicit SceneDestroyedEvent(Scene* scene = nullptr) : SceneEvent(EVENT_NAME, scene) {}
};

}  // namespace TamberGameFramework
