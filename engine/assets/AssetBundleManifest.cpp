#include "engine/assets/AssetBundleManifest.h"

#include <set>

#include <fmt/format.h>

namespace engine {

AssetBundleManifest::AssetBundleManifest(std::string name, std::map<std::string, Entry> bundles,
                                         std::vector<std::string> order)
    : Asset(std::move(name)), bundles(std::move(bundles)), order(std::move(order)) {}

std::shared_ptr<const AssetBundleManifest> AssetBundleManifest::Parse(std::string name, const nlohmann::json& data,
                                                                      std::string& error) {
  if (!data.is_object() || !data.contains("bundles") || !data["bundles"].is_array()) {
    error = "a manifest is an object with a \"bundles\" array";
    return nullptr;
  }
  std::map<std::string, Entry> bundles;
  std::vector<std::string> order;
  for (const auto& item : data["bundles"]) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
      error = "every bundle needs a \"name\"";
      return nullptr;
    }
    const std::string bundleName = item["name"].get<std::string>();
    if (bundles.count(bundleName)) {
      error = fmt::format("bundle '{}' is listed twice", bundleName);
      return nullptr;
    }
    Entry entry;
    if (auto deps = item.find("dependencies"); deps != item.end()) {
      if (!deps->is_array()) {
        error = fmt::format("the dependencies of '{}' are not a list", bundleName);
        return nullptr;
      }
      for (const auto& dep : *deps) {
        if (!dep.is_string()) {
          error = fmt::format("a dependency of '{}' is not a name", bundleName);
          return nullptr;
        }
        entry.dependencies.push_back(dep.get<std::string>());
      }
    }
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
    if (!bundles.at(name).variant.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace engine
