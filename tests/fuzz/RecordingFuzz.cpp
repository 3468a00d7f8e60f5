// Recorded games (--replay FILE): the header and the frames of input.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apps/huebox/GameRecording.h"
#include "engine/core/Application.h"
#include "tests/fuzz/FuzzSupport.h"

// Goes through a temporary file because ReadRecording takes a path; the process id in its name
// keeps parallel runs apart.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Setup();
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("huebox-fuzz-recording-" + std::to_string(::getpid()) + ".hbxr");
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // the read.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  huebox::ReadRecording(file, engine::Application::Version());
  return 0;
}
