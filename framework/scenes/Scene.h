// A framework scene: the component that stands for one engine scene. It knows
// the engine scene's name and the bundle holding it, runs its preparation
// actions, asks the engine to load its scene and starts when the engine
// reports that scene loaded. Scene objects live under the SceneManager.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/MonoExtension.h"
#include "framework/scenes/PreloadUnit.h"

namespace TamberGameFramework {

class ScenePrepareAction;

class Scene : public MonoExtension {
 public:
  // bundle nothing: the engine's built-in scene of that name.
  Scene* Init(std::string name, std::optional<std::string> bundle);
  const std::string& SceneName() const { return sceneName; }
  const std::optional<std::string>& SceneBundleName() const { return sceneBundleName; }
  bool SceneStarted() const { return sceneStarted; }

  void PrepareScene(std::function<void()> onCompleted);
  void ExecuteNextPrepareAction(std::function<void()> onCompleted);
  bool NeedPreloading() const { return !preloadActions.empty(); }
  void LoadScene();

  virtual void StartScene();
  virtual void DestroyScene();
  virtual void InitPrepareActions();
  virtual std::vector<PreloadUnitPtr> GetPreloadList();
  virtual void UpdateScene() {}
  virtual void HandlePopupEvent(BaseEvent& /*evt*/) {}

 protected:
  void OnAwake() override;
  void OnRelease() override;
  void Update() override;

 private:
  void OnEngineSceneLoaded(const std::string& loadedName);
  void StopListening();

  std::string sceneName;
  std::optional<std::string> sceneBundleName;
  bool sceneStarted = false;
  std::vector<engine::WeakRef<ScenePrepareAction>> preloadActions;
  int sceneLoadedListener = 0;
};

// The lightweight scene shown while another one is prepared.
class LoadingScene : public Scene {};

}  // namespace TamberGameFramework
