// A UI package: the JSON its editor writes plus the pictures it names. The
// package lists its pictures under "pictures", as names relative to the
// package's own folder without extension:
//
//   { "name": "AllInOne", "pictures": ["AllInOne_atlas0"], "components": [...] }
//
// A picture that cannot be found is reported and left out; the package still
// loads. Added packages are kept by path for the UI toolkit to build from.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class UIPackage final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::UIPackage;
  UIPackage(std::string name, nlohmann::json data, std::map<std::string, ui::ImagePtr> pictures)
      : Asset(std::move(name)), data(std::move(data)), pictures(std::move(pictures)) {}
  AssetType Type() const override { return kAssetType; }
  const nlohmann::json& Data() const { return data; }
  // By the name the package gives them, decoded in the UI toolkit's own form,
  // so the toolkit draws from these very pixels instead of a copy.
  const std::map<std::string, ui::ImagePtr>& Pictures() const { return pictures; }

  // The picture names a package's JSON lists (non-strings are skipped). The
  // UI toolkit's own form, an object of name -> file (or {"file": ...}), gives
  // the files' names without extension.
  static std::vector<std::string> PictureNames(const nlohmann::json& data);
  // "AllInOne_gear.png" -> "AllInOne_gear".
  static std::string FileStem(const std::string& file);

  // --- packages added for the UI toolkit, by resource path ("AssetBundles/UIs/AllInOne") ---
  static void AddPackage(const std::string& path, std::shared_ptr<const UIPackage> package);
  static std::shared_ptr<const UIPackage> GetPackage(const std::string& path);
  static std::vector<std::string> AddedPackagePaths();
  static void RemoveAllPackages();

 private:
  nlohmann::json data;
  std::map<std::string, ui::ImagePtr> pictures;
};

}  // namespace engine
