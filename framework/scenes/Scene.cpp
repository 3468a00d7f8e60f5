/*
 * Takes a scene from preparation through loading and updating to its destruction. PrepareScene
 * works through the preparation actions, LoadScene asks for the engine scene, and the listener set
 * in OnAwake starts this scene once the engine reports its name. From then on Update calls
 * UpdateScene.
 */
#include "framework/scenes/Scene.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/assets/AssetManager.h"
#include "framework/core/Consts.h"
#include "framework/core/PoolManager.h"
#include "framework/scenes/SceneEvents.h"
#include "framework/scenes/ScenePrepareAction.h"
#include "framework/ui/UIEvents.h"

namespace TamberGameFramework {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // Sizes are compared first because std::equal reads b as far as a is long. The unsigned
  // parameters matter, since tolower is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

Scene* Scene::Init(std::string name, std::optional<std::string> bundle) {
  sceneName = std::move(name);
  sceneBundleName = std::move(bundle);
  return this;
}

void Scene::OnAwake() {
  MonoExtension::OnAwake();
  sceneLoadedListener = GetSceneObject().GetWorld().AddSceneLoadedListener(
      [this](const engine::SceneInfo& loaded) { OnEngineSceneLoaded(loaded.name); });
  SubscribeToEvent(UIEvents::UIManagerPopupViewEvent::EVENT_NAME, [this](BaseEvent& evt) { HandlePopupEvent(evt); });
}

void Scene::OnEngineSceneLoaded(const std::string& loadedName) {
  if (loadedName != sceneName) return;
  // Set before StartScene so that overrides already see a started scene; the event follows once
  // they have finished.
  sceneStarted = true;
  StartScene();
  SendEvent(std::make_unique<SceneStartedEvent>(this));
}

void Scene::StopListening() {
  // Zero means not listening, which lets DestroyScene and the later OnRelease both call this.
  if (sceneLoadedListener != 0) GetSceneObject().GetWorld().RemoveSceneLoadedListener(sceneLoadedListener);
  sceneLoadedListener = 0;
}

void Scene::OnRelease() {
  // A scene that goes without DestroyScene must not be called back either.
  StopListening();
  preloadActions.clear();
  MonoExtension::OnRelease();
}

void Scene::Update() {
  if (sceneStarted) UpdateScene();
}

void Scene::PrepareScene(std::function<void()> onCompleted) { ExecuteNextPrepareAction(std::move(onCompleted)); }

void Scene::ExecuteNextPrepareAction(std::function<void()> onCompleted) {
  while (!preloadActions.empty()) {
    ScenePrepareAction* action = preloadActions.front().Get();
    // Removed before it runs, so a call made from within Execute gets the next action and not this
    // one again.
    preloadActions.erase(preloadActions.begin());
    if (!action) continue;  // destroyed meanwhile
    // The action takes over onCompleted; it is called directly below only when no action is left.
    action->Execute(std::move(onCompleted));
    return;
  }
  if (onCompleted) onCompleted();
}

void Scene::InitPrepareActions() {
  try {
    // With an empty list no action is added, so NeedPreloading stays false.
    if (!GetPreloadList().empty()) {
      preloadActions.emplace_back(GetSceneObject().AddComponent<ScenePrepareAssetBundlesAction>());
    }
  } catch (const std::exception& error) {
    engine::Debug::LogWarning(fmt::format("#Scene::InitPrepareActions, exception: {0}, stack: {1}", error.what(),
                                          engine::StackTraceOf(error)));
  }
}

std::vector<PreloadUnitPtr> Scene::GetPreloadList() { return {}; }

void Scene::LoadScene() {
  const std::string& active = GetSceneObject().GetWorld().ActiveScene().name;
  // An engine scene that is already active is not loaded again.
  if (!sceneName.empty() && SameIgnoringCase(active, sceneName)) return;
  if (sceneBundleName) {
    AssetManager::Get()->LoadLevel(sceneName, *sceneBundleName);
  } else {
    GetSceneObject().GetWorld().LoadScene(sceneName);
  }
}

void Scene::StartScene() {
  if (engine::Camera* camera = engine::Camera::Main()) {
    const std::uint32_t uiLayers = Consts::LayerMask_UI() | Consts::LayerMask_VUI() | Consts::LayerMask_HiddenVUI();
    // Clears just the UI bits: a mask of binary 1111 with UI layers 0100 becomes 1011.
    camera->SetCullingMask(camera->CullingMask() & ~uiLayers);
  }
  SendEvent(PoolManager::Get()->Spawn<UIEvents::UIManagerCloseAllViewEvent>());
}

void Scene::DestroyScene() {
  StopListening();
  // The event carries this scene, so it goes out before the object is destroyed.
  SendEvent(std::make_unique<SceneDestroyedEvent>(this));
  engine::SceneObject::Destroy(&GetSceneObject());
}

}  // namespace TamberGameFramework
