// Where the game's content lives on disk, and the built-in readers of scene
// and prefab files under it. Content names are relative paths without
// extension; a name that would leave the content folder is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace engine {

// The content folder: set by the runner (--assets), else $HUEBOX_ASSETS,
// else the installed content beside the executable's prefix (share/huebox),
// else the source tree's assets/.
const std::filesystem::path& ContentRoot();
void SetContentRoot(std::filesystem::path root);

// True for a relative name with no "..", no empty or "." part and no drive or
// root: one that cannot reach outside the folder it is looked up in.
bool IsSafeRelativeName(std::string_view name);

// root / name + extension, or nothing when the name is not safe.
std::optional<std::filesystem::path> ContentPath(std::string_view name, std::string_view extension);

std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Scenes are "Scenes/<name>.json" and prefabs "<name>.json" under the root.
SceneSource DefaultSceneSource();
PrefabSource DefaultPrefabSource();

}  // namespace engine
