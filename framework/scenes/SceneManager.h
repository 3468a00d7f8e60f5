// Creates framework scenes, prepares them (with the loading state shown in
// between by the application manager) and replaces the current one.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Transform.h"
#include "framework/core/GlobalMonoSingleton.h"
#include "framework/scenes/Scene.h"

namespace TamberGameFramework {

class SceneManager : public GlobalMonoSingleton<SceneManager> {
 public:
  // A new scene object named sceneName under the scene manager, with a T on it.
  template <class T>
  T* CreateScene(const std::string& sceneName, std::optional<std::string> sceneBundleName) {
    engine::SceneObject* object = GetSceneObject().GetWorld().CreateObject(sceneName);
    object->GetTransform().SetParent(&GetTransform(), false);
    T* scene = object->AddComponent<T>();
    scene->Init(sceneName, std::move(sceneBundleName));
    return scene;
  }
  template <class T>
  T* CreateScene() {
    return CreateScene<T>("", std::string());
  }
  template <class T>
  T* GetCurrentScene() const {
    return dynamic_cast<T*>(CurrentScene());
  }
  Scene* CurrentScene() const { return currentScene.Get(); }

  void PrepareScene(Scene* scene);
  void ReplaceScene(Scene* scene);

 private:
  engine::WeakRef<Scene> currentScene;
};

}  // namespace TamberGameFramework
