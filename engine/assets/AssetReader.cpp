/*
 * Decodes the bytes of one stored file into an asset, with one case per kind. An untyped request
 * is first given a kind from the file's extension. The kinds stored as JSON share ParseJson, and
 * scenes, prefabs and UI packages must also have an object at the root. A UI package fetches its
 * pictures through lookup, which asks the caller's store for further assets while this one is
 * still being made.
 */
#include "engine/assets/AssetReader.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/assets/UIPackageAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::optional<nlohmann::json> ParseJson(const std::vector<std::uint8_t>& bytes, const std::string& source) {
  // The false turns exceptions off: malformed text comes back as a discarded value, which is
  // tested next.
  auto data = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (data.is_discarded()) {
    Debug::LogWarning(fmt::format("{} is not valid JSON", source));
    return std::nullopt;
  }
  return data;
}

std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // The slash is kept so that a picture's name can be appended directly: "UI/Main.json" gives
  // "UI/", and a path without a slash gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

AssetPtr ReadAsset(AssetType type, const std::string& path, std::vector<std::uint8_t> bytes, const AssetLookup& lookup,
                   const std::string& source) {
  const std::string extension = std::filesystem::path(path).extension().string();
  // Settled before the switch, so the Any case below is left for extensions of no known kind.
  if (type == AssetType::Any) type = AssetTypeForExtension(extension);
  std::string name = AssetNameOfPath(path);
  switch (type) {
    case AssetType::Any:
      Debug::LogWarning(fmt::format("{} is of no known asset kind", source));
      return nullptr;
    case AssetType::Texture:
      return TextureAsset::Decode(std::move(name), bytes, source);
    case AssetType::AudioClip:
      return AudioClip::Decode(std::move(name), std::move(bytes), source);
    case AssetType::Text:
      return std::make_shared<const TextAsset>(std::move(name), std::string(bytes.begin(), bytes.end()));
    case AssetType::Shader:
      return std::make_shared<const ShaderAsset>(std::move(name), std::string(bytes.begin(), bytes.end()));
    case AssetType::Json: {
      auto data = ParseJson(bytes, source);
      if (!data) return nullptr;
      return std::make_shared<const JsonAsset>(std::move(name), std::move(*data));
    }
    case AssetType::Scene: {
      auto data = ParseJson(bytes, source);
      if (!data) return nullptr;
      if (!data->is_object()) {
        Debug::LogWarning(fmt::format("Scene {} is not a JSON object", source));
        return nullptr;
      }
      return std::make_shared<const SceneAsset>(std::move(name), std::move(*data));
    }
    case AssetType::Prefab: {
      auto data = ParseJson(bytes, source);
      if (!data) return nullptr;
      if (!data->is_object()) {
        Debug::LogWarning(fmt::format("Prefab {} is not a JSON object", source));
        return nullptr;
      }
      // Prefabs are named by their path without extension, as the scene data names them.
      const std::string prefabName = path.substr(0, path.size() - extension.size());
      // With path "Prefabs/Cat.json" (16 characters) and extension ".json" (5), prefabName is the
      // first 11 characters, "Prefabs/Cat".
      return std::make_shared<const PrefabAsset>(std::make_shared<const Prefab>(prefabName, std::move(*data)));
    }
    case AssetType::UIPackage: {
      auto data = ParseJson(bytes, source);
      if (!data) return nullptr;
      if (!data->is_object()) {
        Debug::LogWarning(fmt::format("UI package {} is not a JSON object", source));
        return nullptr;
      }
      std::map<std::string, ui::ImagePtr> pictures;
      for (const auto& picture : UIPackageAsset::PictureNames(*data)) {
        // Pictures are sought in the package file's own folder. A missing one, or an empty lookup,
        // costs only that picture: it is warned about and skipped, and the package is still made.
        std::shared_ptr<const Texture2D> texture =
            lookup ? AssetTraits<Texture2D>::From(lookup(Folder(path) + picture, AssetType::Texture)) : nullptr;
        if (!texture) {
          Debug::LogWarning(fmt::format("UI package {} names the picture '{}', which is missing", source, picture));
          continue;
        }
        // The texture asset is left to the cache, which forgets it once unused.
        const Image& pixels = texture->Pixels();
        // The package gets an Image of its own, so it need not hold the texture asset. Pixels that
        // are not valid become a blank image of the same size, which keeps the picture's name and
        // dimensions in the package.
        pictures.emplace(picture, std::make_shared<const Image>(pixels.Valid() ? pixels : Image::Blank(pixels.width, pixels.height)));
      }
      return std::make_shared<const UIPackageAsset>(std::move(name), std::move(*data), std::move(pictures));
    }
    case AssetType::Manifest: {
      auto data = ParseJson(bytes, source);
      if (!data) return nullptr;
      auto manifest = AssetBundleManifest::Parse(std::move(name), *data);
      if (!manifest) {
        Debug::LogWarning(fmt::format("{} is not a bundle manifest: {}", source, manifest.error()));
        return nullptr;
      }
      return *manifest;
    }
  }
  return nullptr;
}

}  // namespace engine
