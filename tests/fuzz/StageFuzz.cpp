// Stage descriptions, on a small and a large grid.
#include "game/level/StageConfig.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Setup();
  const std::string text = fuzzing::Text(data, size);
  std::string problem;
  huebox::StageConfig::Parse(text, 11, 11, &problem);
  huebox::StageConfig::Parse(text, 27, 45, &problem);
  return 0;
}
