// The list of all asset bundles: each bundle's dependencies and which bundles
// are variants. It is stored as the asset "AssetBundleManifest" (a JSON file)
// in the manifest bundle; the bundle format is described in AssetBundle.h.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Result.h"

namespace engine {

class AssetBundleManifest final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Manifest;
  struct Entry {
    std::vector<std::string> dependencies;  // every bundle needed, directly or not
    std::string variant;                    // empty for a bundle without variants
  };

  AssetBundleManifest(std::string name, std::map<std::string, Entry> bundles, std::vector<std::string> order);
  // The reason it is refused when data is not a manifest.
  static Result<std::shared_ptr<const AssetBundleManifest>> Parse(std::string name, const nlohmann::json& data);

  AssetType Type() const override { return kAssetType; }
  std::vector<std::string> GetAllAssetBundles() const { return order; }
  // Empty for an unknown bundle.
  std::vector<std::string> GetAllDependencies(const std::string& assetBundleName) const;
  // "base.variant" names, in the manifest's order.
  std::vector<std::string> GetAllAssetBundlesWithVariant() const;

 private:
  std::map<std::string, Entry> bundles;
  std::vector<std::string> order;
};

}  // namespace engine
