/*
 * On entering the loading state, unloads asset bundles first and then has the scene manager
 * replace the current scene with a newly created loading scene.
 */
#include "framework/scenes/LoadingState.h"

#include "framework/assets/AssetBundleManager.h"
#include "framework/scenes/SceneManager.h"

namespace TamberGameFramework {

void LoadingState::DoBeforeEntering(FSMStateParameters* parameters) {
  ClientState::DoBeforeEntering(parameters);
  AssetBundleManager::Get()->UnloadAssetBundles();
  SceneManager* scenes = SceneManager::Get();
  scenes->ReplaceScene(scenes->CreateScene<LoadingScene>("LoadingScene", std::string("scenes/loading.abx")));
}

}  // namespace TamberGameFramework
