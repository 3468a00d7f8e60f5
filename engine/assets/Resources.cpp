/*
 * Resolves a path and kind to a content file, has ReadAsset turn its bytes into an asset, and
 * keeps the result with the current world. Two maps work in sequence: foundAs leads from the name
 * asked for to a file key, and byNameAndType from that key to the asset, so different spellings of
 * one path share one object. ReadAsset can call back into Load through the lookup it is given, so
 * loads may nest.
 */
#include "engine/assets/Resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetReader.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using CacheKey = std::pair<std::string, AssetType>;

struct LoadedResources final : WorldService {
  std::map<CacheKey, AssetPtr> byNameAndType;
  // The file each name asked for was found as, under the content root then
  // in use: a kept asset asked for again (a sound played each time a trail
  // closes) is found without looking at the disk.
  struct Found {
    // Compared with ContentRoot() on each hit, so a name found under an earlier root is searched
    // for again.
    std::filesystem::path root;
    CacheKey file;
  };
  std::map<CacheKey, Found> foundAs;
};

std::map<CacheKey, AssetPtr>& Cache() { return CurrentWorldService<LoadedResources>().byNameAndType; }

std::string_view StripResourceFolder(std::string_view path) {
  if (path.substr(0, Resources::kResourceFolder.size()) == Resources::kResourceFolder) {
    path.remove_prefix(Resources::kResourceFolder.size());
  }
  return path;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file) {
  // Opening at the end lets tellg give the size; the seek back to 0 must come before reading.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::filesystem::path> Resources::FindFile(const std::string& path, AssetType type) {
  const std::string_view relative = StripResourceFolder(path);
  if (relative.empty()) return std::nullopt;
  if (!IsSafeRelativeName(relative)) {
    Debug::LogWarning(fmt::format("Refused resource path '{}': it leaves the content folder", path));
    return std::nullopt;
  }
  for (const auto& extension : AssetExtensions(type)) {
    auto file = ContentPath(relative, extension);
    std::error_code error;
    if (file && std::filesystem::is_regular_file(*file, error)) return file;
  }
  return std::nullopt;
}

AssetPtr Resources::Load(const std::string& path, AssetType type) { return Load(path, type, true); }

AssetPtr Resources::Load(const std::string& path, AssetType type, bool keep) {
  LoadedResources& loaded = CurrentWorldService<LoadedResources>();
  const CacheKey asked(path, type);
  // An entry here is only a hint: UnloadUnusedAssets drops assets but leaves foundAs alone, so a
  // miss in the second map falls through to the disk search.
  if (const auto found = loaded.foundAs.find(asked); found != loaded.foundAs.end()) {
    if (found->second.root == ContentRoot()) {
      if (const auto it = loaded.byNameAndType.find(found->second.file); it != loaded.byNameAndType.end()) {
        return it->second;
      }
    }
  }
  const auto file = FindFile(path, type);
  if (!file) return nullptr;
  const auto key = std::make_pair(file->string(), type);
  // Reached when the file was loaded under another spelling: "AssetBundles/Textures/256/cat" after
  // "Textures/256/cat" is a new name but the same file key.
  if (auto it = Cache().find(key); it != Cache().end()) {
    loaded.foundAs[asked] = {ContentRoot(), key};
    return it->second;
  }

  auto bytes = ReadBytes(*file);
  if (!bytes) {
    Debug::LogWarning(fmt::format("Resource '{}' could not be read", file->string()));
    return nullptr;
  }
  const std::string relative(StripResourceFolder(path));
  const std::string stored = relative + file->extension().string();
  // A UI package turns its pictures into the UI toolkit's own form: the
  // decoded textures are read for it alone and not kept beside that.
  const bool keepParts = type != AssetType::UIPackage;
  const AssetLookup lookup = [keepParts](const std::string& other, AssetType otherType) {
    return Load(other, otherType, keepParts);
  };
  AssetPtr asset = ReadAsset(type, stored, std::move(*bytes), lookup, fmt::format("resource {}", stored));
  // A failed read is not remembered, so the next load of that name tries the file again.
  if (asset && keep) {
    Cache()[key] = asset;
    loaded.foundAs[asked] = {ContentRoot(), key};
  }
  return asset;
}

void Resources::UnloadUnusedAssets() {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end();) {
    // A count of 1 means the cache is the sole owner. An asset still held by a cached one that is
    // erased later in this pass stays until the next call.
    it = it->second.use_count() == 1 ? cache.erase(it) : std::next(it);
  }
}

void Resources::ClearCache() {
  Cache().clear();
  CurrentWorldService<LoadedResources>().foundAs.clear();
}

std::size_t Resources::CachedCount() { return Cache().size(); }

}  // namespace engine
