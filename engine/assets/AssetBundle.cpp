/*
 * Opens zip archives held in memory and serves the assets inside by name and kind. Mount files
 * each entry in the index under lower-case keys; LoadAsset uses FindEntry to get an entry number,
 * and LoadEntry then reads, decodes and caches that entry. Entry numbers are positions in entries,
 * which lacks the header entry, so ReadEntry has to translate them for the archive. A bundle joins
 * the world's held list after a successful mount and leaves it in Unload.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/assets/AssetReader.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Strong references: a loaded bundle stays loaded until Unload, like a file
// the engine has opened, whoever else holds it.
struct LoadedBundles final : WorldService {
  std::vector<std::shared_ptr<AssetBundle>> held;
};

std::vector<std::shared_ptr<AssetBundle>>& Held() { return CurrentWorldService<LoadedBundles>().held; }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string WithoutExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // Without a slash, npos + 1 wraps to 0, so the last test covers a leading dot in a folder and at
  // the root: "a/.x" and ".x" are both returned whole. A dot in a folder name, as in
  // "v1.2/readme", does not count either.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return path;
  return path.substr(0, dot);
}

std::string Extension(const std::string& path) {
  const std::string stem = WithoutExtension(path);
  return Lower(path.substr(stem.size()));
}

}  // namespace

bool AssetBundleLoadRequest::Poll() {
  // The bundle is held weakly: if it is gone by now, the request still finishes, without loading
  // anything.
  if (auto target = bundle.lock()) asset = target->LoadAsset(assetName, type);
  return true;
}

AssetBundle::AssetBundle(std::string name, std::vector<std::uint8_t> bytes)
    : name(std::move(name)), bytes(std::move(bytes)) {}

// Unmount rather than Unload, because shared_from_this cannot be used once the last owner has
// gone.
AssetBundle::~AssetBundle() { Unmount(); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::string name) {
  if (name.empty()) name = file.filename().string();
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so tellg gives the size, and -1 stands for a file that did
  // not open. An empty file gets past the check below and is turned down by Mount.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  std::vector<std::uint8_t> data(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.seekg(0);
  if (size < 0 || (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size))) {
    Debug::LogWarning(fmt::format("Asset bundle '{}' could not be opened: {}", name, file.string()));
    return nullptr;
  }
  return LoadFromMemory(std::move(data), std::move(name));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string name) {
  std::shared_ptr<AssetBundle> bundle(new AssetBundle(std::move(name), std::move(bytes)));
  if (!bundle->Mount()) return nullptr;
  // Held only once mounted. Loading the same file twice gives two separate bundles.
  Held().push_back(bundle);
  return bundle;
}

bool AssetBundle::Mount() {
  if (bytes.empty()) {
    Debug::LogWarning(fmt::format("Asset bundle '{}' is empty", name));
    return false;
  }
  auto opened = ZipArchive::Open(bytes, name);
  if (!opened) {
    Debug::LogWarning(fmt::format("Asset bundle '{}' is not a readable archive: {}", name, opened.error()));
    return false;
  }
  archive = std::move(*opened);
  entries = archive->Entries();
  entries.erase(std::remove(entries.begin(), entries.end(), std::string(kHeaderEntry)), entries.end());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& path = entries[i];
    const std::string stem = WithoutExtension(path);
    // "Textures/Cat.png" is filed as "textures/cat.png", "textures/cat" and "cat", so callers may
    // leave out the extension, or the folder and the extension together.
    index.emplace(Lower(path), i);
    if (stem != path) index.emplace(Lower(stem), i);
    const auto slash = stem.find_last_of('/');
    if (slash != std::string::npos) index.emplace(Lower(stem.substr(slash + 1)), i);
  }
  return true;
}

// entries and index stay filled, so lookups must test IsLoaded before they go on to the archive,
// as FindEntry does.
void AssetBundle::Unmount() {
  archive.reset();
  cache.clear();
}

void AssetBundle::Unload() {
  const auto self = shared_from_this();  // the list may hold the last reference
  Unmount();
  auto& held = Held();
  held.erase(std::remove(held.begin(), held.end(), self), held.end());
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<std::shared_ptr<AssetBundle>> all;
  for (const auto& bundle : Held()) {
    if (bundle->IsLoaded()) all.push_back(bundle);
  }
  return all;
}

void AssetBundle::UnloadAllAssetBundles() {
  // Walks a copy, since each Unload erases from the held list.
  for (const auto& bundle : GetAllLoadedAssetBundles()) bundle->Unload();
}

std::optional<std::size_t> AssetBundle::FindEntry(const std::string& assetName, AssetType type) const {
  if (!IsLoaded() || assetName.empty()) return std::nullopt;
  const auto& extensions = AssetExtensions(type);
  std::optional<std::size_t> best;
  // Rank is the extension's position in the list for the kind; an unsuitable extension ranks at
  // size() and can never become best. For a texture "cat" with both cat.jpg and cat.png the ranks
  // are 1 and 0, so the png wins. Equal ranks go to the lower entry number, whatever order the
  // index yields.
  std::size_t bestRank = extensions.size();
  const auto [first, last] = index.equal_range(Lower(assetName));
  for (auto it = first; it != last; ++it) {
    const auto found = std::find(extensions.begin(), extensions.end(), Extension(entries[it->second]));
    const auto rank = static_cast<std::size_t>(found - extensions.begin());
    if (rank < bestRank || (rank == bestRank && best && it->second < *best)) {
      bestRank = rank;
      best = it->second;
    }
  }
  return best;
}

std::optional<std::vector<std::uint8_t>> AssetBundle::ReadEntry(std::size_t i) const {
  const auto& all = archive->Entries();
  // Goes by path because the removed header entry shifts the numbers. The binary search relies on
  // the archive's list being sorted.
  const auto found = std::lower_bound(all.begin(), all.end(), entries[i]);
  if (found == all.end() || *found != entries[i]) return std::nullopt;
  return archive->Read(static_cast<std::size_t>(found - all.begin()));
}

AssetPtr AssetBundle::LoadEntry(std::size_t i, AssetType type) {
  // The kind is part of the key because one .json entry can be asked for as plain JSON and as a
  // prefab, which are different assets.
  const auto key = std::make_pair(i, type);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const std::string source = fmt::format("bundle {}: {}", name, entries[i]);
  auto data = ReadEntry(i);
  if (!data) {
    Debug::LogWarning(fmt::format("{} could not be read", source));
    return nullptr;
  }
  // Lets an asset fetch others from this bundle while it is being read, which may add to the cache
  // in the meantime. It captures a bare this, so it must not outlive the bundle.
  const AssetLookup lookup = [this](const std::string& other, AssetType otherType) {
    return LoadAsset(other, otherType);
  };
  AssetPtr asset = ReadAsset(type, entries[i], std::move(*data), lookup, source);
  if (asset) cache[key] = asset;
  return asset;
}

bool AssetBundle::Contains(const std::string& assetName) const {
  return FindEntry(assetName, AssetType::Any).has_value();
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> scenes;
  for (const auto& path : entries) {
    // rfind at position 0 is a starts-with test; unlike the extension test it is case-sensitive.
    if (path.rfind("Scenes/", 0) == 0 && Extension(path) == ".json") scenes.push_back(path);
  }
  return scenes;
}

AssetPtr AssetBundle::LoadAsset(const std::string& assetName, AssetType type) {
  const auto entry = FindEntry(assetName, type);
  return entry ? LoadEntry(*entry, type) : nullptr;
}

std::vector<AssetPtr> AssetBundle::LoadAllAssets(AssetType type) {
  std::vector<AssetPtr> all;
  if (!IsLoaded()) return all;
  const auto& extensions = AssetExtensions(type);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // For a kind stored as .json this lets every .json entry through, whatever it holds. Entries
    // for which LoadEntry gives null are left out.
    if (std::find(extensions.begin(), extensions.end(), Extension(entries[i])) == extensions.end()) continue;
    if (auto asset = LoadEntry(i, type)) all.push_back(std::move(asset));
  }
  return all;
}

std::shared_ptr<AssetBundleLoadRequest> AssetBundle::LoadAssetAsync(const std::string& assetName, AssetType type) {
  // The request gets a weak reference, so waiting in the queue does not keep the bundle alive; the
  // load itself happens in Poll.
  auto request = std::make_shared<AssetBundleLoadRequest>(weak_from_this(), assetName, type);
  AssetOperation::Enqueue(request);
  return request;
}

std::optional<nlohmann::json> AssetBundle::LoadSceneData(const std::string& sceneName) {
  if (!IsLoaded() || sceneName.empty()) return std::nullopt;
  // Asks for the full path, so an entry of the same name in another folder is not taken: "Level1"
  // looks up "scenes/level1.json".
  const auto [first, last] = index.equal_range(Lower("Scenes/" + sceneName + ".json"));
  if (first == last) return std::nullopt;
  auto scene = std::dynamic_pointer_cast<const SceneAsset>(LoadEntry(first->second, AssetType::Scene));
  if (!scene) return std::nullopt;
  return scene->Data();
}

}  // namespace engine
