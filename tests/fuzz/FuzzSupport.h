// Shared set-up of the fuzz targets: quiet logs, one world for the run, and
// the content folder for what the parsers look up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fuzzing {

// Called by each target for every input; the first call sets up. The world
// lives until the process ends and is never destroyed: static objects that its
// end would call into are gone by then.
inline engine::World& Setup() {
  static engine::World* world = [] {
    engine::Debug::SetConsoleEnabled(false);
    if (const char* assets = std::getenv("HUEBOX_ASSETS")) engine::SetContentRoot(assets);
    auto* w = new engine::World();
    w->MakeCurrent();
    return w;
  }();
  return *world;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

inline std::vector<std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
  return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace fuzzing
