// Where the picture tests write their screens: $HUEBOX_SCREENS_OUT when set,
// else "screens" in the test's temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace testing_support {

inline std::filesystem::path ScreensFolder() {
  if (const char* out = std::getenv("HUEBOX_SCREENS_OUT"); out && *out) return out;
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  return std::filesystem::path(tmp && *tmp ? tmp : ".") / "screens";
}

}  // namespace testing_support
