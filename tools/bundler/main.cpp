// huebox-bundler: packs the content folder into asset bundles.
//   huebox-bundler [--assets DIR] [--layout FILE] --out DIR
// To run the game from bundles, write them into the data folder's
// "AssetBundles/" and start the game with its asset source on bundles.
#include <cstdio>
#include <string>

#include "tools/bundler/Bundler.h"

int main(int argc, char** argv) {
  huebox::bundler::PackOptions options;
  options.assets = HUEBOX_BUNDLE_LAYOUT;
  options.assets = options.assets.parent_path().parent_path().parent_path() / "assets";
  options.layout = HUEBOX_BUNDLE_LAYOUT;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--assets" || arg == "--layout" || arg == "--out") && i + 1 < argc) {
      const std::string value = argv[++i];
      (arg == "--assets" ? options.assets : arg == "--layout" ? options.layout : options.out) = value;
    } else {
      std::fprintf(stderr, "usage: huebox-bundler [--assets DIR] [--layout FILE] --out DIR\n");
      return 2;
    }
  }
  if (options.out.empty()) {
    std::fprintf(stderr, "huebox-bundler: --out is required\n");
    return 2;
  }
  const auto result = huebox::bundler::PackBundles(options);
  for (const auto& note : result.notes) std::printf("note: %s\n", note.c_str());
  if (!result.ok) {
    std::fprintf(stderr, "huebox-bundler: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("%zu bundles, %zu assets -> %s\n", result.bundles.size(), result.assetCount, options.out.c_str());
  return 0;
}
