// Asset bundles: packages of content, zip archives read in memory.
//
// Bundle format (written by tools/bundler):
//   - One zip archive per bundle (entries stored or deflated). Its entries are
//     content files under the paths they have in the content folder:
//       Audios/Music/title_bg.ogg, Audios/Sfx/bomb.wav, Scenes/GameScene.json
//     plus "__bundle__.json": { "format": "huebox-bundle", "version": 1,
//     "name": "<bundle name>", "assets": ["Audios/Sfx/bomb.wav", ...] },
//     informative only (it also keeps an empty bundle a valid archive).
//   - An asset is found by its file name without extension ("bomb"), by its
//     path without extension ("Audios/Sfx/bomb") or by its stored path, in any
//     letter case. The kind asked for picks the file by extension (see
//     AssetExtensions); an untyped load takes the first known kind.
//   - Scenes are the ".json" entries under "Scenes/". While the bundle is
//     loaded, World::LoadScene finds them by name, and prefabs by path, ahead
//     of the content folder (AssetSystem installs that lookup).
//   - The manifest bundle (named after the bundle folder: "AssetBundles") holds
//     "AssetBundleManifest.json":
//       { "format": "huebox-manifest", "version": 1,
//         "bundles": [ { "name": "scenes/game.abx",
//                        "dependencies": ["audios.assetbundle", ...],
//                        "variant": "" }, ... ] }
//     "dependencies" lists every bundle needed, directly or not, the direct
//     ones first. A bundle with variants is named base + "." + variant
//     ("ui.hd", "ui.sd") and carries its "variant"; other names may hold dots
//     ("scenes/game.abx") and have an empty variant.
//   - On a device, bundles are the files "AssetBundles/<bundle name>" under
//     the data folder (Application::PersistentDataPath()).
//
// A loaded bundle stays loaded until Unload; assets taken from it live on.
// A corrupt archive is refused with a warning. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetOperation.h"

namespace engine {

class AssetBundle;
class ZipArchive;

// An asynchronous load from a bundle; finishes on a later frame's poll.
class AssetBundleLoadRequest final : public AssetOperation {
 public:
  AssetBundleLoadRequest(std::weak_ptr<AssetBundle> bundle, std::string assetName, AssetType type)
      : bundle(std::move(bundle)), assetName(std::move(assetName)), type(type) {}
  // Null until done, and when the asset was not found.
  const AssetPtr& Asset() const { return asset; }

 protected:
  bool Poll() override;

 private:
  std::weak_ptr<AssetBundle> bundle;
  std::string assetName;
  AssetType type;
  AssetPtr asset;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  static constexpr const char* kHeaderEntry = "__bundle__.json";
  static constexpr const char* kManifestEntry = "AssetBundleManifest.json";

  // Null, with a warning, when the file is missing or not a bundle.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file, std::string name = {});
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name);
  static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles();

  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;
  ~AssetBundle();

  const std::string& Name() const { return name; }
  bool IsLoaded() const { return archive != nullptr; }
  bool Contains(const std::string& assetName) const;
  // Stored paths, header excluded.
  const std::vector<std::string>& GetAllAssetNames() const { return entries; }
  std::vector<std::string> GetAllScenePaths() const;

  // Null when the bundle has no such asset of that kind or it is unloaded.
  AssetPtr LoadAsset(const std::string& assetName, AssetType type = AssetType::Any);
  template <class T>
  typename AssetTraits<T>::Ptr LoadAsset(const std::string& assetName) {
    return AssetTraits<T>::From(LoadAsset(assetName, AssetTraits<T>::kType));
  }
  // Every asset of that kind, in stored order; files of other kinds are skipped.
  std::vector<AssetPtr> LoadAllAssets(AssetType type = AssetType::Any);
  template <class T>
  std::vector<typename AssetTraits<T>::Ptr> LoadAllAssets() {
    std::vector<typename AssetTraits<T>::Ptr> typed;
    for (const auto& asset : LoadAllAssets(AssetTraits<T>::kType)) {
      if (auto t = AssetTraits<T>::From(asset)) typed.push_back(std::move(t));
    }
    return typed;
  }
  std::shared_ptr<AssetBundleLoadRequest> LoadAssetAsync(const std::string& assetName, AssetType type = AssetType::Any);
  // The data of the scene "Scenes/<sceneName>.json", if the bundle holds it.
  std::optional<nlohmann::json> LoadSceneData(const std::string& sceneName);

  // Unmounts the archive; assets already taken stay alive.
  void Unload();

 private:
  AssetBundle(std::string name, std::vector<std::uint8_t> bytes);
  bool Mount();
  void Unmount();
  std::optional<std::size_t> FindEntry(const std::string& assetName, AssetType type) const;
  std::optional<std::vector<std::uint8_t>> ReadEntry(std::size_t index) const;
  AssetPtr LoadEntry(std::size_t index, AssetType type);

  std::string name;
  std::vector<std::uint8_t> bytes;  // the archive; read in place while loaded
  std::unique_ptr<ZipArchive> archive;
  std::vector<std::string> entries;
  std::multimap<std::string, std::size_t> index;  // lower-case lookup keys
  std::map<std::pair<std::size_t, AssetType>, AssetPtr> cache;
};

}  // namespace engine
