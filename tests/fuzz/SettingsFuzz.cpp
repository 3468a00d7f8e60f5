// The player's settings.json in the data folder, read over the defaults.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "tests/fuzz/FuzzSupport.h"

// Writes the input as the settings file, reloads, then asks for one text and one number so that
// lookups run on the parsed values too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Setup();
  static const std::filesystem::path folder = [] {
    auto dir = std::filesystem::temp_directory_path() / ("huebox-fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    return dir;
  }();
  // Truncating keeps the tail of a longer earlier input out, and the unnamed stream is closed
  // before Reload reads the file.
  std::ofstream(folder / "settings.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  engine::BuildSettings::Reload();
  engine::BuildSettings::GetString("ads.banner_unit_id");
  engine::BuildSettings::GetInt("network.port");
  return 0;
}
