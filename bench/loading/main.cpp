// Loading time of the content folder: every resource once from cold caches,
// then again warm; then the same from asset bundles packed with the game's
// layout. Prints the median of several rounds.
//   bench_loading [--assets DIR] [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "tools/bundler/Bundler.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Takes its own copy, so sorting leaves the caller's samples in round order. Needs at least one
// value: with n = 0 the even branch would index before the start. With 9 samples it returns
// values[4]; with 4, the mean of values[1] and values[2].
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Whatever the work returns is dropped, so callers pass lambdas that capture by reference and
// store their results outside.
template <class F>
double Millis(F&& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets = engine::ContentRoot();
  int rounds = 9;
  // Arguments are read in flag and value pairs: an unknown pair is skipped, and so is a last flag
  // without a value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--assets") assets = argv[i + 1];
    // At least one round, which keeps every sample list passed to Median non-empty.
    if (arg == "--rounds") rounds = std::max(1, std::stoi(argv[i + 1]));
  }
  engine::SetContentRoot(assets);
  engine::Debug::SetConsoleEnabled(false);  // broken fixture files would flood the figures

  // Every file of a known kind, by path without extension.
  std::vector<std::string> names;
  std::size_t bytes = 0;
  for (const auto& item : fs::recursive_directory_iterator(assets)) {
    if (!item.is_regular_file()) continue;
    const auto ext = item.path().extension().string();
    if (engine::AssetTypeForExtension(ext) == engine::AssetType::Any) continue;
    auto relative = fs::relative(item.path(), assets);
    // Files that differ only in extension give the same name here, while bytes still counts each
    // of them.
    names.push_back((relative.parent_path() / relative.stem()).generic_string());
    bytes += item.file_size();
  }
  // Sorting comes first because std::unique drops only neighbouring duplicates.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  const auto loadAll = [&] {
    std::size_t loaded = 0;
    // Adds 1 for each name that yields a resource and 0 for a null result.
    for (const auto& name : names) loaded += engine::Resources::Load("AssetBundles/" + name) != nullptr;
    return loaded;
  };
  std::vector<double> cold, warm;
  std::size_t loaded = 0;
  for (int r = 0; r < rounds; ++r) {
    // Only the engine's cache is emptied; the operating system may still hold the files in memory.
    // The warm pass must follow the cold one, which fills the cache it measures.
    engine::Resources::ClearCache();
    cold.push_back(Millis([&] { loaded = loadAll(); }));
    warm.push_back(Millis([&] { loadAll(); }));
  }
  std::printf("content: %s (%zu resources, %.1f KiB, %zu loaded)\n", assets.c_str(), names.size(), bytes / 1024.0,
              loaded);
  std::printf("local resources  cold: %8.3f ms   warm: %8.3f ms   (median of %d)\n", Median(cold), Median(warm),
              rounds);

  // The same content from bundles.
  const fs::path out = fs::temp_directory_path() / "huebox-bench-bundles";
  // The folder name is the same on every run, so leftovers of an earlier one are cleared before
  // packing.
  fs::remove_all(out);
  const auto packed = huebox::bundler::PackBundles({assets, HUEBOX_BUNDLE_LAYOUT, out});
  if (!packed.ok) {
    std::fprintf(stderr, "bench_loading: packing failed: %s\n", packed.error.c_str());
    return 1;
  }
  std::vector<double> bundleCold, bundleWarm;
  for (int r = 0; r < rounds; ++r) {
    // Declared outside the timed lambdas so that the bundles opened in the cold pass stay held for
    // the warm one.
    std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
    std::size_t fromBundles = 0;
    bundleCold.push_back(Millis([&] {
      for (const auto& name : packed.bundles) {
        // A bundle that does not open is left out, so the printed count may be below the number
        // packed.
        if (auto bundle = engine::AssetBundle::LoadFromFile(out / name, name)) bundles.push_back(bundle);
      }
      for (const auto& bundle : bundles) {
        for (const auto& entry : bundle->GetAllAssetNames()) fromBundles += bundle->LoadAsset(entry) != nullptr;
      }
    }));
    bundleWarm.push_back(Millis([&] {
      for (const auto& bundle : bundles) {
        for (const auto& entry : bundle->GetAllAssetNames()) bundle->LoadAsset(entry);
      }
    }));
    if (r == 0) std::printf("bundles: %zu, assets loaded from them: %zu\n", bundles.size(), fromBundles);
    // Has to come after the warm pass, and before the next round opens the same bundles again.
    engine::AssetBundle::UnloadAllAssetBundles();
  }
  std::printf("asset bundles    cold: %8.3f ms   warm: %8.3f ms   (median of %d, opening included)\n",
              Median(bundleCold), Median(bundleWarm), rounds);
  fs::remove_all(out);
  return 0;
}
