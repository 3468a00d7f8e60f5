/*
 * Checks a parsed JSON manifest and turns it into an asset that answers questions about bundles by
 * name. Parse fills two containers side by side: a map for lookup by name, and a vector for the
 * order of the file, which the sorted map loses. The first entry that breaks a rule refuses the
 * whole manifest.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <set>

#include <fmt/format.h>

namespace engine {

AssetBundleManifest::AssetBundleManifest(std::string name, std::map<std::string, Entry> bundles,
                                         std::vector<std::string> order)
    : Asset(std::move(name)), bundles(std::move(bundles)), order(std::move(order)) {}

Result<std::shared_ptr<const AssetBundleManifest>> AssetBundleManifest::Parse(std::string name,
                                                                              const nlohmann::json& data) {
  // The tests run left to right: reading a missing key from a const json object is undefined, so
  // contains must come before data["bundles"].
  if (!data.is_object() || !data.contains("bundles") || !data["bundles"].is_array()) {
    return Fail("a manifest is an object with a \"bundles\" array");
  }
  std::map<std::string, Entry> bundles;
  std::vector<std::string> order;
  for (const auto& item : data["bundles"]) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
      return Fail("every bundle needs a \"name\"");
    }
    const std::string bundleName = item["name"].get<std::string>();
    // Checked before anything is stored, since emplace would silently keep the first entry while
    // order took the name twice.
    if (bundles.count(bundleName)) return Fail(fmt::format("bundle '{}' is listed twice", bundleName));
    Entry entry;
    if (auto deps = item.find("dependencies"); deps != item.end()) {
      if (!deps->is_array()) return Fail(fmt::format("the dependencies of '{}' are not a list", bundleName));
      for (const auto& dep : *deps) {
        if (!dep.is_string()) return Fail(fmt::format("a dependency of '{}' is not a name", bundleName));
        entry.dependencies.push_back(dep.get<std::string>());
      }
    }
    // Unlike a bad dependency list, a variant that is not a string is ignored and leaves the
    // bundle without one.
    if (auto variant = item.find("variant"); variant != item.end() && variant->is_string()) {
      entry.variant = variant->get<std::string>();
    }
    bundles.emplace(bundleName, std::move(entry));
    order.push_back(bundleName);
  }
  return std::make_shared<const AssetBundleManifest>(std::move(name), std::move(bundles), std::move(order));
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& assetBundleName) const {
  const auto it = bundles.find(assetBundleName);
  return it == bundles.end() ? std::vector<std::string>{} : it->second.dependencies;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const {
  std::vector<std::string> names;
  for (const auto& name : order) {
    // Parse puts each name in both containers, so at finds it; a name in order alone would throw
    // std::out_of_range.
    if (!bundles.at(name).variant.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace engine
