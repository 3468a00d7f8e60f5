/*
 * Prepares a scene and then swaps it in for the current one. Preparation runs through the scene's
 * own chain of prepare actions, which may take many frames, and ends in one completion callback
 * that does the swap. Scenes are held by weak reference throughout.
 */
#include "framework/scenes/SceneManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/core/TypeName.h"
#include "framework/scenes/SceneEvents.h"

namespace TamberGameFramework {
namespace {

// Keeps what follows the last dot: "A.B.GameScene" gives "GameScene", and a name without a dot
// stays whole.
std::string ShortClassName(const Scene& scene) {
  const std::string full = DemangledTypeName(typeid(scene));
  const auto dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace

void SceneManager::PrepareScene(Scene* scene) {
  if (!scene) return;
  engine::WeakRef<Scene> prepared(scene);
  const std::string className = ShortClassName(*scene);
  SendEvent(std::make_unique<ScenePrepareStartedEvent>(scene));
  engine::Debug::Log(fmt::format("#SceneManager::PrepareScene, prepare {0} scene started!", className));
  scene->InitPrepareActions();
  engine::WeakRef<SceneManager> self(this);
  // The name is captured as text because the scene may be gone by now; the swap happens before the
  // event, so listeners already find the new scene current.
  auto completion = [self, prepared, className] {
    engine::Debug::Log(fmt::format("#SceneManager::PrepareScene, prepare {0} scene ended!", className));
    SceneManager* manager = self.Get();
    Scene* target = prepared.Get();
    if (!manager || !target) return;
    manager->ReplaceScene(target);
    manager->SendEvent(std::make_unique<ScenePrepareEndedEvent>(target));
  };
  if (scene->NeedPreloading()) {
    scene->ExecuteNextPrepareAction(completion);
  } else {
    completion();
  }
}

void SceneManager::ReplaceScene(Scene* scene) {
  if (Scene* current = currentScene.Get()) {
    current->DestroyScene();
    currentScene.Reset();
  }
  currentScene = scene;
  if (scene) scene->LoadScene();
}

}  // namespace TamberGameFramework
