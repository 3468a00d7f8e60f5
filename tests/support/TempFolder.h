// An empty folder of the given name in the test's temporary folder
// ($HUEBOX_TEST_TMP, else the system's), emptied if it was there.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

inline std::filesystem::path TempFolder(const std::string& name) {
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const std::filesystem::path root = (tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path()) / name;
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

}  // namespace testing_support
