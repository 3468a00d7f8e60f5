// One stored file as each asset kind: pictures, sounds, text, JSON, prefabs,
// scenes, shaders, UI packages and manifests. The first byte picks the kind.
#include <array>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Setup();
  if (size == 0) return 0;
  static constexpr std::array kinds = {engine::AssetType::Texture, engine::AssetType::AudioClip,
                                       engine::AssetType::Text,    engine::AssetType::Json,
                                       engine::AssetType::Prefab,  engine::AssetType::Scene,
                                       engine::AssetType::Shader,  engine::AssetType::UIPackage,
                                       engine::AssetType::Manifest};
  const engine::AssetType type = kinds[data[0] % kinds.size()];
  const auto& extensions = engine::AssetExtensions(type);
  const std::string path = "Fuzz/input" + (extensions.empty() ? std::string() : extensions.front());
  engine::ReadAsset(type, path, fuzzing::Bytes(data + 1, size - 1),
                    [](const std::string&, engine::AssetType) { return nullptr; }, "fuzz input");
  return 0;
}
