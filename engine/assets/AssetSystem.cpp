/*
 * Connects bundles to a world: a scene or prefab name is asked of the loaded bundles first, where
 * the first match wins, and then of the default source.
 */
#include "engine/assets/AssetSystem.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetOperation.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/World.h"

namespace engine {

AssetSystem& AssetSystem::Ensure(World& world) {
  // An existing system means the sources and the end hook are already installed, so a second call
  // changes nothing.
  if (AssetSystem* existing = world.GetSystem<AssetSystem>()) return *existing;
  world.SetSceneSource([fallback = DefaultSceneSource()](const std::string& name) -> std::optional<nlohmann::json> {
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
      if (auto data = bundle->LoadSceneData(name)) return data;
    }
    return fallback(name);
  });
  world.SetPrefabSource([fallback = DefaultPrefabSource()](const std::string& name) -> PrefabPtr {
    for (const auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) {
      if (auto prefab = bundle->LoadAsset<Prefab>(name)) return prefab;
    }
    return fallback(name);
  });
  world.AtEnd([] {
    // Cancelled first, so no queued download or load remains when the bundles go.
    AssetOperation::CancelAll();
    AssetBundle::UnloadAllAssetBundles();
  });
  return world.GetOrAddSystem<AssetSystem>();
}

void AssetSystem::OnFrameBegin() { AssetOperation::PollAll(); }

}  // namespace engine
