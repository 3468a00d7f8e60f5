#include "engine/assets/AssetBundle.h"

#include <physfs.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/assets/AssetReader.h"
#include "engine/assets/JsonAsset.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Strong references: a loaded bundle stays loaded until Unload, like a file
// the engine has opened, whoever else holds it.
std::vector<std::shared_ptr<AssetBundle>>& Held() {
  static std::vector<std::shared_ptr<AssetBundle>> held;
  return held;
}

std::string PhysFsError() { return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()); }

// A read-only PhysicsFS stream over the bundle's bytes. PhysicsFS destroys it
// (and every duplicate it makes for open files) when it is done with it; its
// own memory mounts lose their stream on unmount in this version.
struct MemoryStream {
  const std::uint8_t* data;
  PHYSFS_uint64 size;
  PHYSFS_uint64 position = 0;
};

PHYSFS_Io* MakeMemoryIo(const std::uint8_t* data, PHYSFS_uint64 size);

PHYSFS_sint64 MemoryRead(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
  auto* stream = static_cast<MemoryStream*>(io->opaque);
  const PHYSFS_uint64 count = std::min(length, stream->size - stream->position);
  if (count) std::memcpy(buffer, stream->data + stream->position, static_cast<std::size_t>(count));
  stream->position += count;
  return static_cast<PHYSFS_sint64>(count);
}
PHYSFS_sint64 MemoryWrite(PHYSFS_Io*, const void*, PHYSFS_uint64) { return -1; }
int MemorySeek(PHYSFS_Io* io, PHYSFS_uint64 offset) {
  auto* stream = static_cast<MemoryStream*>(io->opaque);
  if (offset > stream->size) return 0;
  stream->position = offset;
  return 1;
}
PHYSFS_sint64 MemoryTell(PHYSFS_Io* io) {
  return static_cast<PHYSFS_sint64>(static_cast<MemoryStream*>(io->opaque)->position);
}
PHYSFS_sint64 MemoryLength(PHYSFS_Io* io) {
  return static_cast<PHYSFS_sint64>(static_cast<MemoryStream*>(io->opaque)->size);
}
PHYSFS_Io* MemoryDuplicate(PHYSFS_Io* io) {
  auto* stream = static_cast<MemoryStream*>(io->opaque);
  return MakeMemoryIo(stream->data, stream->size);
}
int MemoryFlush(PHYSFS_Io*) { return 1; }
void MemoryDestroy(PHYSFS_Io* io) {
  delete static_cast<MemoryStream*>(io->opaque);
  delete io;
}

PHYSFS_Io* MakeMemoryIo(const std::uint8_t* data, PHYSFS_uint64 size) {
  auto* io = new PHYSFS_Io{};
  io->version = 0;
  io->opaque = new MemoryStream{data, size};
  io->read = MemoryRead;
  io->write = MemoryWrite;
  io->seek = MemorySeek;
  io->tell = MemoryTell;
  io->length = MemoryLength;
  io->duplicate = MemoryDuplicate;
  io->flush = MemoryFlush;
  io->destroy = MemoryDestroy;
  return io;
}

bool EnsurePhysFs() {
  if (PHYSFS_isInit()) return true;
  if (!PHYSFS_init(nullptr)) {
    Debug::LogError(fmt::format("PhysicsFS could not start: {}", PhysFsError()));
    return false;
  }
  return true;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string WithoutExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return path;
  return path.substr(0, dot);
}

std::string Extension(const std::string& path) {
  const std::string stem = WithoutExtension(path);
  return Lower(path.substr(stem.size()));
}

constexpr int kMaxFolderDepth = 32;

// One component of a relative entry path: no empty, "." or ".." parts, no
// separators or control characters of its own.
bool IsSafeNamePart(const std::string& part) {
  if (part.empty() || part == "." || part == "..") return false;
  return std::none_of(part.begin(), part.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7F || c == '\\' || c == '/'; });
}

// Lists the regular files under folder; false when the tree nests deeper than
// the limit (such a bundle cannot be listed and is refused).
bool Enumerate(const std::string& bundleName, const std::string& mount, const std::string& folder, int depth,
               std::vector<std::string>& out) {
  if (depth > kMaxFolderDepth) {
    Debug::LogWarning(fmt::format("Asset bundle '{}' nests folders deeper than {} levels", bundleName,
                                  kMaxFolderDepth));
    return false;
  }
  const std::string dir = folder.empty() ? mount : mount + "/" + folder;
  char** list = PHYSFS_enumerateFiles(dir.c_str());
  if (!list) return true;
  std::vector<std::string> names;
  for (char** item = list; *item; ++item) names.emplace_back(*item);
  PHYSFS_freeList(list);
  std::sort(names.begin(), names.end());
  for (const auto& item : names) {
    if (!IsSafeNamePart(item)) {
      Debug::LogWarning(fmt::format("Asset bundle '{}' has an entry with an unsafe name in '{}'; it is skipped",
                                    bundleName, folder));
      continue;
    }
    const std::string relative = folder.empty() ? item : folder + "/" + item;
    PHYSFS_Stat stat{};
    if (!PHYSFS_stat((mount + "/" + relative).c_str(), &stat)) continue;
    if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY) {
      if (!Enumerate(bundleName, mount, relative, depth + 1, out)) return false;
    } else if (stat.filetype == PHYSFS_FILETYPE_REGULAR) {
      out.push_back(relative);
    }
  }
  return true;
}

}  // namespace

bool AssetBundleLoadRequest::Poll() {
  if (auto target = bundle.lock()) asset = target->LoadAsset(assetName, type);
  return true;
}

AssetBundle::AssetBundle(std::string name, std::vector<std::uint8_t> bytes)
    : name(std::move(name)), bytes(std::move(bytes)) {}

AssetBundle::~AssetBundle() { Unmount(); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::string name) {
  if (name.empty()) name = file.filename().string();
  std::ifstream in(file, std::ios::binary | std::ios::ate);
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
  Held().push_back(bundle);
  return bundle;
}

bool AssetBundle::Mount() {
  if (!EnsurePhysFs()) return false;
  if (bytes.empty()) {
    Debug::LogWarning(fmt::format("Asset bundle '{}' is empty", name));
    return false;
  }
  static unsigned long long nextMount = 0;
  ++nextMount;
  const std::string point = fmt::format("/bundle{}", nextMount);
  // The archive's name identifies the mount for unmounting; its extension picks the zip reader.
  archiveName = fmt::format("bundle{}.zip", nextMount);
  PHYSFS_Io* io = MakeMemoryIo(bytes.data(), bytes.size());
  if (!PHYSFS_mountIo(io, archiveName.c_str(), point.c_str(), 1)) {
    const std::string error = PhysFsError();
    MemoryDestroy(io);  // not taken on failure
    Debug::LogWarning(fmt::format("Asset bundle '{}' is not a readable archive: {}", name, error));
    return false;
  }
  mountPoint = point;
  if (!Enumerate(name, mountPoint, "", 0, entries)) {
    Unmount();
    entries.clear();
    return false;
  }
  entries.erase(std::remove(entries.begin(), entries.end(), std::string(kHeaderEntry)), entries.end());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& path = entries[i];
    const std::string stem = WithoutExtension(path);
    index.emplace(Lower(path), i);
    if (stem != path) index.emplace(Lower(stem), i);
    const auto slash = stem.find_last_of('/');
    if (slash != std::string::npos) index.emplace(Lower(stem.substr(slash + 1)), i);
  }
  return true;
}

void AssetBundle::Unmount() {
  if (mountPoint.empty()) return;
  if (!PHYSFS_unmount(archiveName.c_str())) {
    Debug::LogWarning(fmt::format("Asset bundle '{}' could not be unmounted: {}", name, PhysFsError()));
  }
  mountPoint.clear();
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
  for (const auto& bundle : GetAllLoadedAssetBundles()) bundle->Unload();
}

std::optional<std::size_t> AssetBundle::FindEntry(const std::string& assetName, AssetType type) const {
  if (!IsLoaded() || assetName.empty()) return std::nullopt;
  const auto& extensions = AssetExtensions(type);
  std::optional<std::size_t> best;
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
  const std::string path = mountPoint + "/" + entries[i];
  PHYSFS_File* file = PHYSFS_openRead(path.c_str());
  if (!file) return std::nullopt;
  std::unique_ptr<PHYSFS_File, int (*)(PHYSFS_File*)> closer(file, PHYSFS_close);
  const PHYSFS_sint64 length = PHYSFS_fileLength(file);
  if (length < 0) return std::nullopt;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
  if (length > 0 && PHYSFS_readBytes(file, data.data(), data.size()) != length) return std::nullopt;
  return data;
}

AssetPtr AssetBundle::LoadEntry(std::size_t i, AssetType type) {
  const auto key = std::make_pair(i, type);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const std::string source = fmt::format("bundle {}: {}", name, entries[i]);
  auto data = ReadEntry(i);
  if (!data) {
    Debug::LogWarning(fmt::format("{} could not be read: {}", source, PhysFsError()));
    return nullptr;
  }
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
    if (std::find(extensions.begin(), extensions.end(), Extension(entries[i])) == extensions.end()) continue;
    if (auto asset = LoadEntry(i, type)) all.push_back(std::move(asset));
  }
  return all;
}

std::shared_ptr<AssetBundleLoadRequest> AssetBundle::LoadAssetAsync(const std::string& assetName, AssetType type) {
  auto request = std::make_shared<AssetBundleLoadRequest>(weak_from_this(), assetName, type);
  AssetOperation::Enqueue(request);
  return request;
}

std::optional<nlohmann::json> AssetBundle::LoadSceneData(const std::string& sceneName) {
  if (!IsLoaded() || sceneName.empty()) return std::nullopt;
  const auto [first, last] = index.equal_range(Lower("Scenes/" + sceneName + ".json"));
  if (first == last) return std::nullopt;
  auto scene = std::dynamic_pointer_cast<const SceneAsset>(LoadEntry(first->second, AssetType::Scene));
  if (!scene) return std::nullopt;
  return scene->Data();
}

}  // namespace engine
