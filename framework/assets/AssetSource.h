// Where assets come from: the engine's local resources or loaded asset
// bundles. The asset manager asks its provider on every load; the
// application manager becomes the provider when it starts.
#pragma once

namespace TamberGameFramework {

enum class eAssetSource { FROM_LOCAL = 0, FROM_ASSETBUNDLES = 1 };

class IAssetSourceProvider {
 public:
  virtual ~IAssetSourceProvider() = default;
  // An eAssetSource value.
  virtual int GetAssetSourceType() = 0;
};

class DefaultAssetSourceProvider final : public IAssetSourceProvider {
 public:
  int GetAssetSourceType() override { return static_cast<int>(eAssetSource::FROM_LOCAL); }
};

}  // namespace TamberGameFramework
