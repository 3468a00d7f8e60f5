// A UI package as the asset system loads it: the package's JSON as it stands
// and the pictures it uses, read from the package's own folder. The UI
// toolkit builds its element trees from it (engine/ui/UIPackage.h).
//
// "pictures" is the toolkit's map of picture name -> file, or name ->
// {"file": ..., "slice": [...]} (docs/ui-package-format.md); each file is
// loaded once, as a texture named by the file without its extension:
//
//   { "pictures": { "panel": { "file": "AllInOne_panel.png", "slice": [24, 24, 24, 24] },
//                   "ring": "AllInOne_ring.png" },
//     "components": { ... } }
//
// A list of such names ("pictures": ["AllInOne_atlas0"]) is read as well: the
// textures load, but the toolkit, which looks pictures up by name in the map,
// shows none of them. A picture that cannot be found is reported and left
// out; the package still loads. Added packages are kept by path for the
// toolkit to build from.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class UIPackageAsset final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::UIPackage;
  UIPackageAsset(std::string name, nlohmann::json data,
                 std::map<std::string, ui::ImagePtr> pictures)
      : Asset(std::move(name)), data(std::move(data)), pictures(std::move(pictures)) {}
  AssetType Type() const override { return kAssetType; }
  const nlohmann::json& Data() const { return data; }
  // By file name without extension ("AllInOne_ring"), decoded in the UI
  // toolkit's own form, so the toolkit draws from these very pixels.
  const std::map<std::string, ui::ImagePtr>& Pictures() const { return pictures; }

  // The picture files a package's JSON names, without extension (entries
  // that name no file are skipped).
  static std::vector<std::string> PictureNames(const nlohmann::json& data);
  // "AllInOne_gear.png" -> "AllInOne_gear".
  static std::string FileStem(const std::string& file);

  // --- packages added for the UI toolkit, by resource path ("AssetBundles/UIs/AllInOne") ---
  static void AddPackage(const std::string& path, std::shared_ptr<const UIPackageAsset> package);
  static std::shared_ptr<const UIPackageAsset> GetPackage(const std::string& path);
  static std::vector<std::string> AddedPackagePaths();
  static void RemoveAllPackages();

 private:
  nlohmann::json data;
  std::map<std::string, ui::ImagePtr> pictures;
};

}  // namespace engine
