/*
 * Reads picture names from a package's JSON and keeps a process-wide table of packages by path.
 * AddPackage fills the table, GetPackage and AddedPackagePaths read it, and RemoveAllPackages
 * drops its references; a caller still holding a package keeps it alive.
 */
#include "engine/assets/UIPackage.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const UIPackage>>& Added() {
  static std::map<std::string, std::shared_ptr<const UIPackage>> added;
  return added;
}

}  // namespace

std::vector<std::string> UIPackage::PictureNames(const nlohmann::json& data) {
  std::vector<std::string> names;
  const auto it = data.find("pictures");
  if (it == data.end() || !it->is_array()) return names;
  for (const auto& item : *it) {
    if (item.is_string()) names.push_back(item.get<std::string>());
  }
  return names;
}

void UIPackage::AddPackage(const std::string& path, std::shared_ptr<const UIPackage> package) {
  // A null package is ignored, so one already stored under the path stays; a non-null one replaces
  // it.
  if (package) Added()[path] = std::move(package);
}

std::shared_ptr<const UIPackage> UIPackage::GetPackage(const std::string& path) {
  const auto it = Added().find(path);
  return it == Added().end() ? nullptr : it->second;
}

std::vector<std::string> UIPackage::AddedPackagePaths() {
  std::vector<std::string> paths;
  for (const auto& [path, package] : Added()) paths.push_back(path);
  return paths;
}

void UIPackage::RemoveAllPackages() { Added().clear(); }

}  // namespace engine
