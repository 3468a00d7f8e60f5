// Receives the engine bundles of every loaded asset bundle (AssetManager::VisitAssetBundles).
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/AssetBundle.h"

namespace TamberGameFramework {

class IAssetVisitor {
 public:
  virtual ~IAssetVisitor() = default;
  virtual void AddAssetBundleList(const std::vector<std::shared_ptr<engine::AssetBundle>>& list) = 0;
};

}  // namespace TamberGameFramework
