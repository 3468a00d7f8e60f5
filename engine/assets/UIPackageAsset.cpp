/*
 * Works out which picture files a package's JSON needs and keeps the table of added packages.
 * PictureNames accepts a list or a map and passes map entries through FileStem. The table sits in
 * a world service instead of a static, and each call fetches it again through Added().
 */
#include "engine/assets/UIPackageAsset.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {

struct AddedPackages final : WorldService {
  std::map<std::string, std::shared_ptr<const UIPackageAsset>> byName;
};

std::map<std::string, std::shared_ptr<const UIPackageAsset>>& Added() {
  return CurrentWorldService<AddedPackages>().byName;
}

}  // namespace

std::vector<std::string> UIPackageAsset::PictureNames(const nlohmann::json& data) {
  std::vector<std::string> names;
  const auto it = data.find("pictures");
  if (it == data.end()) return names;
  if (it->is_array()) {
    for (const auto& item : *it) {
      if (item.is_string()) names.push_back(item.get<std::string>());
    }
    return names;
  }
  if (!it->is_object()) return names;
  // The UI toolkit's form: name -> file, or name -> {"file": ..., "slice": ...}.
  for (const auto& [name, def] : it->items()) {
    std::string file = def.is_string() ? def.get<std::string>() : def.is_object() ? def.value("file", "") : "";
    if (file.empty()) continue;
    file = FileStem(file);
    // Several pictures may share one file, so a stem is listed once: "ring.png" named by two
    // entries gives a single "ring".
    if (std::find(names.begin(), names.end(), file) == names.end()) names.push_back(file);
  }
  return names;
}

std::string UIPackageAsset::FileStem(const std::string& file) {
  const auto dot = file.rfind('.');
  const auto slash = file.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/ring" stays whole, while
  // "v1.2/ring.png" becomes "v1.2/ring". The folder part is kept.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
  return file.substr(0, dot);
}

void UIPackageAsset::AddPackage(const std::string& path, std::shared_ptr<const UIPackageAsset> package) {
  // Null is ignored and leaves an earlier package under the same path in place.
  if (package) Added()[path] = std::move(package);
}

std::shared_ptr<const UIPackageAsset> UIPackageAsset::GetPackage(const std::string& path) {
  const auto it = Added().find(path);
  return it == Added().end() ? nullptr : it->second;
}

std::vector<std::string> UIPackageAsset::AddedPackagePaths() {
  std::vector<std::string> paths;
  for (const auto& [path, package] : Added()) paths.push_back(path);
  return paths;
}

void UIPackageAsset::RemoveAllPackages() { Added().clear(); }

}  // namespace engine
