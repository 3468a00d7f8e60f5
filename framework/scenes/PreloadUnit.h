// One thing a scene preloads before it is shown: an asset bundle or a UI
// package. Units of the same class with the same text are the same unit.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "framework/core/Base.h"

namespace TamberGameFramework {

class PreloadUnit : public Base {
 public:
  explicit PreloadUnit(std::string info) : preloadInfo(std::move(info)) {}
  virtual void DoPreload() = 0;
  const std::string& PreloadInfo() const { return preloadInfo; }
  bool Equals(const PreloadUnit& other) const {
    return typeid(*this) == typeid(other) && preloadInfo == other.preloadInfo;
  }
  std::size_t GetHashCode() const { return std::hash<std::string>()(preloadInfo); }

 protected:
  std::string preloadInfo;
};

class PreloadAssetBundleUnit final : public PreloadUnit {
 public:
  using PreloadUnit::PreloadUnit;
  void DoPreload() override;
};

class PreloadWidgetPackageUnit final : public PreloadUnit {
 public:
  using PreloadUnit::PreloadUnit;
  void DoPreload() override;
};

using PreloadUnitPtr = std::shared_ptr<PreloadUnit>;

}  // namespace TamberGameFramework
