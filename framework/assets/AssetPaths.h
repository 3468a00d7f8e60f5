// The name and path rules the asset loaders share: the file-name part of an
// asset name, a name cut at its first dot, and the writable folder.
#pragma once

#include <string>

namespace TamberGameFramework {

class AssetPaths {
 public:
  // The text after the last directory separator, after trimming white space.
  static std::string GetFileName(const std::string& path);
  // The text before the first "."; empty for an empty name.
  static std::string RemoveFileNameExtension(const std::string& name);
  // The persistent data folder followed by "/".
  static std::string GetWritablePath();
};

}  // namespace TamberGameFramework
