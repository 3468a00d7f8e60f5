// Zip bundles: opened, and every entry read as every kind of asset.
#include "engine/assets/AssetBundle.h"
#include "tests/fuzz/FuzzSupport.h"

// Opens a copy of the input as a bundle and loads each listed name as ten asset types in turn,
// whether or not the type fits the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Setup();
  auto bundle = engine::AssetBundle::LoadFromMemory(fuzzing::Bytes(data, size), "fuzz");
  if (!bundle) return 0;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    for (const auto type : {engine::AssetType::Any, engine::AssetType::Texture, engine::AssetType::AudioClip,
                            engine::AssetType::Text, engine::AssetType::Json, engine::AssetType::Prefab,
                            engine::AssetType::Scene, engine::AssetType::Shader, engine::AssetType::UIPackage,
                            engine::AssetType::Manifest}) {
      bundle->LoadAsset(name, type);
    }
  }
  // The process goes on to further inputs in the same world, so each bundle is unloaded first.
  bundle->Unload();
  return 0;
}
