/*
 * Turns content names into paths under one root folder and reads JSON from there. The root is
 * chosen on first use and shared by all later lookups. The scene and prefab sources both go
 * through ReadJsonContent, which checks the name, reads the file and parses it, and answers with
 * nothing when a step fails. Changing the root affects later reads, but prefabs a source has
 * already cached stay as they are.
 */
#include "engine/core/ContentFiles.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// An installed game finds its content beside its own prefix (bin/../share/huebox),
// wherever the prefix was moved; a build tree has none there and uses the sources.
std::optional<std::filesystem::path> InstalledContent() {
  char* base = SDL_GetBasePath();
  if (!base) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::path(base) / HUEBOX_CONTENT_FROM_BINARY;
  // SDL hands this string over to the caller; folder already holds its own copy of the text.
  SDL_free(base);
  std::error_code error;
  // With an error code passed in, a folder that cannot be examined counts as absent instead of
  // throwing.
  if (!std::filesystem::is_directory(folder / "Scenes", error)) return std::nullopt;
  return folder.lexically_normal();
}

std::filesystem::path& Root() {
  static std::filesystem::path root = [] {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("HUEBOX_ASSETS"); env && *env) return std::filesystem::path(env);
    if (auto installed = InstalledContent()) return *installed;
    return std::filesystem::path(HUEBOX_SOURCE_ASSETS_DIR);
  }();
  return root;
}

std::optional<nlohmann::json> ReadJsonContent(std::string_view name, std::string_view folder) {
  const std::string full = folder.empty() ? std::string(name) : fmt::format("{}/{}", folder, name);
  const auto path = ContentPath(full, ".json");
  if (!path) {
    Debug::LogWarning(fmt::format("Refused content name '{}': it leaves the content folder", name));
    return std::nullopt;
  }
  const auto text = ReadTextFile(*path);
  // A file that cannot be opened gives no log line here, unlike a refused name or bad JSON.
  if (!text) return std::nullopt;
  // The last argument turns parse exceptions off; a syntax error then comes back as a discarded
  // value.
  auto data = nlohmann::json::parse(*text, nullptr, false);
  if (data.is_discarded()) {
    Debug::LogError(fmt::format("Content '{}' is not valid JSON", path->string()));
    return std::nullopt;
  }
  return data;
}

}  // namespace

const std::filesystem::path& ContentRoot() { return Root(); }
void SetContentRoot(std::filesystem::path root) { Root() = std::move(root); }

bool IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/" the second pass starts
  // at 2, finds an empty part and refuses the name.
  while (start <= name.size()) {
    const auto slash = name.find('/', start);
    const auto part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> ContentPath(std::string_view name, std::string_view extension) {
  if (!IsSafeRelativeName(name)) return std::nullopt;
  // The extension is appended to the text, so a dot in the name survives: "boss.v2" becomes
  // "boss.v2.json".
  return ContentRoot() / (std::string(name) + std::string(extension));
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SceneSource DefaultSceneSource() {
  return [](const std::string& name) { return ReadJsonContent(name, "Scenes"); };
}

PrefabSource DefaultPrefabSource() {
  // Prefabs are parsed once and shared, so pooled clones compare by template.
  auto cache = std::make_shared<std::map<std::string, PrefabPtr>>();
  // Copies of the returned function share one cache, while each DefaultPrefabSource call starts a
  // new one. A failed load is not cached, so the next request reads the file again.
  return [cache](const std::string& name) -> PrefabPtr {
    if (auto it = cache->find(name); it != cache->end()) return it->second;
    auto data = ReadJsonContent(name, "");
    if (!data) return nullptr;
    auto prefab = std::make_shared<const Prefab>(name, std::move(*data));
    (*cache)[name] = prefab;
    return prefab;
  };
}

}  // namespace engine
