// The command line (arguments split at NUL bytes) and the --swipes list.
#include "apps/huebox/LaunchOptions.h"
#include "apps/huebox/SwipeScript.h"
#include "tests/fuzz/FuzzSupport.h"

// Feeds the same text to both parsers, cut into arguments for the first and whole for the second.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Setup();
  const std::string text = fuzzing::Text(data, size);
  std::vector<std::string> args;
  std::size_t start = 0;
  // Running to i == size adds the last piece, which has no NUL after it; an empty input gives one
  // empty argument.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\0') {
      args.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  huebox::ParseLaunchOptions(args);
  std::string error;
  huebox::SwipeScript::Parse(text, &error);
  return 0;
}
