// Adds a UI package for the UI toolkit. Name is the package path, optionally
// followed by "#" and a suffix that is ignored ("UIs/AllInOne#xx"). Packages
// are added from local resources only; the request runs in both asset
// sources and finishes in the frame it starts.
#pragma once

#include <memory>
#include <string>

#include "framework/assets/AssetRequest.h"

namespace TamberGameFramework {

class WidgetPackageRequest : public AssetRequest {
 public:
  static std::shared_ptr<WidgetPackageRequest> Create(const std::string& url);
  bool CanDoSimulation() const override { return false; }
  void Start() override;
  bool IsDone() override { return true; }
};

}  // namespace TamberGameFramework
