// One record of a configuration table: an id and whether it is open, with the
// hooks a table's item class overrides.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TamberGameFramework {

class ConfigItem {
 public:
  virtual ~ConfigItem() = default;
  std::int32_t ID = 0;
  bool IsOpen = true;

  virtual void HandleEmptyID(std::int32_t /*id*/) {}
  virtual void VisitPreloadList(std::vector<std::string>& /*preloadList*/) {}
  virtual void WriteToFile(std::string& builder) const { builder += std::to_string(ID); }
  virtual void InitDefault() {}
  virtual std::shared_ptr<ConfigItem> Clone() const { return std::make_shared<ConfigItem>(*this); }
};

class ConfigItemExtension : public ConfigItem {
 public:
  std::int32_t ExtensionType = 0;
  std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<ConfigItemExtension>(*this); }
};

}  // namespace TamberGameFramework
