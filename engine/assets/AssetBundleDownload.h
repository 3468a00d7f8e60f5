// A "download" of an asset bundle from a file:/// address, read a slice per
// frame and opened as a bundle when complete. Only files under the data
// folder's "AssetBundles/" may be read: any other address (another scheme, a
// path outside that folder, "..") fails at once with an error, as does a
// missing file or an archive that is not a bundle.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetOperation.h"
#include "engine/core/Result.h"

namespace engine {

class AssetBundleDownload final : public AssetOperation {
 public:
  // The download starts polling at once; bundleName names the bundle that
  // results (the file's name when empty).
  static std::shared_ptr<AssetBundleDownload> Create(const std::string& url, std::string bundleName = {});
  // The folder downloads may read: PersistentDataPath()/AssetBundles.
  static std::filesystem::path BundleFolder();
  // The file a file:/// address names, or the reason it is refused when it
  // is not an address inside BundleFolder().
  static Result<std::filesystem::path> ResolveUrl(const std::string& url);

  const std::string& Url() const { return url; }
  // Empty while running and after success.
  const std::string& Error() const { return error; }
  // The opened bundle once done; null after an error.
  const std::shared_ptr<AssetBundle>& GetAssetBundle() const { return bundle; }
  std::size_t BytesRead() const { return data.size(); }

 protected:
  bool Poll() override;

 private:
  AssetBundleDownload(std::string url, std::string bundleName)
      : url(std::move(url)), bundleName(std::move(bundleName)) {}
  bool Fail(std::string message);

  std::string url;
  std::string bundleName;
  std::string error;
  std::filesystem::path file;
  std::ifstream stream;
  std::uintmax_t size = 0;
  std::vector<std::uint8_t> data;
  std::shared_ptr<AssetBundle> bundle;
  bool opened = false;
};

}  // namespace engine
