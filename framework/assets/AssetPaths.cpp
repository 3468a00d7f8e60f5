/*
 * String helpers that look only at the text of a name and never check whether a file exists.
 */
#include "framework/assets/AssetPaths.h"

#include "engine/core/Application.h"

namespace TamberGameFramework {

std::string AssetPaths::GetFileName(const std::string& path) {
  const auto first = path.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = path.find_last_not_of(" \t\r\n");
  const std::string trimmed = path.substr(first, last - first + 1);
  // Both separators count, so " Audios\Sfx/bomb " gives "bomb", and a name ending in a separator
  // gives an empty string.
  const auto slash = trimmed.find_last_of("/\\");
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string AssetPaths::RemoveFileNameExtension(const std::string& name) {
  // "bomb.prefab.bak" becomes "bomb", not "bomb.prefab".
  const auto dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string AssetPaths::GetWritablePath() { return engine::Application::PersistentDataPath().string() + "/"; }

}  // namespace TamberGameFramework
