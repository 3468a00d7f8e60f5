// Packs folders of the content folder into asset bundles and writes the
// manifest bundle, in the format engine/assets/AssetBundle.h describes. A
// layout file says which files and folders go into which bundle and which
// bundles each one needs:
//
//   { "manifest": "AssetBundles",
//     "bundles": [
//       { "name": "audios.assetbundle", "include": ["Audios"] },
//       { "name": "scenes/game.abx", "include": ["Scenes/GameScene.json"],
//         "dependencies": ["sharedbundles/shader"] },
//       { "name": "ui.hd", "variant": "hd", "include": ["UIs/hd"] } ] }
//
// "include" entries are paths under the content folder; one that does not
// exist is noted and skipped (its bundle is still written). A file goes into
// the first bundle that includes it, so a sub-folder can have its own bundle
// listed before the bundle of its parent folder. The manifest lists every bundle's dependencies with
// the indirect ones added after the direct ones. Output is deterministic.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace huebox::bundler {

struct PackOptions {
  std::filesystem::path assets;  // the content folder
  std::filesystem::path layout;  // the layout file
  std::filesystem::path out;     // receives one file per bundle, plus the manifest bundle
};

struct PackResult {
  bool ok = false;
  std::string error;                 // why packing stopped
  std::vector<std::string> notes;    // skipped includes and the like
  std::vector<std::string> bundles;  // written, in layout order
  std::size_t assetCount = 0;
};

PackResult PackBundles(const PackOptions& options);

}  // namespace huebox::bundler
