// Shared set-up for the asset tests: the fixture content folder, private
// temporary folders, and scopes that point the content and data folders
// somewhere else for one test.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetOperation.h"
#include "engine/assets/Resources.h"
#include "engine/assets/UIPackageAsset.h"
#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "tools/bundler/Bundler.h"

namespace asset_test {

inline std::filesystem::path FixtureAssets() { return std::filesystem::path(HUEBOX_TEST_DATA_DIR) / "assets"; }

// A fresh folder for this test only (tests run in parallel processes); each
// part names a separate folder.
inline std::filesystem::path TempDir(const std::string& part = "work") {
  const char* env = std::getenv("HUEBOX_TEST_TMP");
  const std::filesystem::path base = env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "assets";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const auto dir = base / "assets" / (name + "." + std::to_string(::getpid())) / part;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the content folder at root for the scope; caches do not leak across.
class ContentRootScope {
 public:
  explicit ContentRootScope(const std::filesystem::path& root) : old(engine::ContentRoot()) {
    engine::SetContentRoot(root);
    engine::Resources::ClearCache();
  }
  ~ContentRootScope() {
    engine::SetContentRoot(old);
    engine::Resources::ClearCache();
    engine::UIPackageAsset::RemoveAllPackages();
  }

 private:
  std::filesystem::path old;
};

class DataPathScope {
 public:
  explicit DataPathScope(const std::filesystem::path& path) : old(engine::Application::PersistentDataPath()) {
    engine::Application::SetPersistentDataPath(path);
  }
  ~DataPathScope() {
    engine::Application::SetPersistentDataPath(old);
    engine::AssetOperation::CancelAll();
    engine::AssetBundle::UnloadAllAssetBundles();
  }

 private:
  std::filesystem::path old;
};

// Packs the fixture content folder with its layout into dataDir/AssetBundles.
inline huebox::bundler::PackResult PackFixture(const std::filesystem::path& dataDir) {
  return huebox::bundler::PackBundles({FixtureAssets(), FixtureAssets() / "layout.json", dataDir / "AssetBundles"});
}

}  // namespace asset_test
