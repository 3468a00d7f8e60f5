// Local resources: the files of the content folder (engine::ContentRoot()),
// loaded by path without extension and by kind:
//
//   Resources::Load<Texture2D>("AssetBundles/Textures/256/cat")  -> Textures/256/cat.png
//   Resources::Load<AudioClip>("Audios/Sfx/bomb")                -> Audios/Sfx/bomb.wav
//
// The content folder is the game's "AssetBundles/" resource folder: a path
// may start with that prefix or leave it out. A kind tries its extensions in
// the order AssetExtensions gives; an untyped load takes the first file of
// any known kind. Loaded assets are cached by file and kind, so loading one
// template twice yields the same object; UnloadUnusedAssets forgets those no
// one else holds. A path that would leave the content folder is refused with
// a warning. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

class Resources {
 public:
  static constexpr std::string_view kResourceFolder = "AssetBundles/";

  // Null when no file of that kind exists or it cannot be read as one.
  static AssetPtr Load(const std::string& path, AssetType type = AssetType::Any);
  template <class T>
  static typename AssetTraits<T>::Ptr Load(const std::string& path) {
    return AssetTraits<T>::From(Load(path, AssetTraits<T>::kType));
  }
  // The file a load of path would read.
  static std::optional<std::filesystem::path> FindFile(const std::string& path, AssetType type = AssetType::Any);

  static void UnloadUnusedAssets();
  static void ClearCache();
  static std::size_t CachedCount();

 private:
  // keep: whether the asset stays in the cache for the next load.
  static AssetPtr Load(const std::string& path, AssetType type, bool keep);
};

}  // namespace engine
