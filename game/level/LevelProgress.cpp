/*
 * Stores reached levels in the preferences and keeps a level whose write failed in a process-wide
 * map, so it is not lost while the game runs. Reads look in that map first and retry the write
 * before they answer; for other keys the preferences answer.
 */
#include "game/level/LevelProgress.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace huebox {
namespace {

struct Unsaved {
  std::map<std::string, int> levels;  // reached this run, not yet stored
  bool failureLogged = false;
};

Unsaved& TheUnsaved() {
  static Unsaved unsaved;
  return unsaved;
}

bool TryStore(const std::string& key, int level) {
  Unsaved& unsaved = TheUnsaved();
  try {
    engine::PlayerPrefs::SetInt(key, level);
    // Erased after SetInt has returned; when SetInt throws, the handler below keeps the level
    // instead.
    unsaved.levels.erase(key);
    return true;
  } catch (const engine::EnvironmentError& error) {
    unsaved.levels[key] = level;
    if (!unsaved.failureLogged) {
      unsaved.failureLogged = true;
      engine::Debug::LogError(
          fmt::format("Level {} could not be stored ({}); it is kept for this run and stored when possible", level,
                      error.what()));
    }
    return false;
  }
}

}  // namespace

int LevelProgress::Reached(const std::string& key, int defaultLevel) {
  const auto& levels = TheUnsaved().levels;
  if (const auto it = levels.find(key); it != levels.end()) {
    // Copied out first: a successful TryStore erases this entry and invalidates the iterator.
    const int level = it->second;
    TryStore(key, level);
    return level;
  }
  return engine::PlayerPrefs::GetInt(key, defaultLevel);
}

void LevelProgress::Reach(const std::string& key, int level) { TryStore(key, level); }

}  // namespace huebox
