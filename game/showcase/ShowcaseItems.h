// The showcase's configuration table: items with a name, a count and a price.
#pragma once

#include <string>

#include "framework/assets/config/ConfigFiles.h"

namespace huebox {

class ShowcaseItemConfig : public TamberGameFramework::ConfigItem {
 public:
  std::string name;
  int count = 0;
  int price = 0;
  void WriteToFile(std::string& builder) const override;
  // The copy constructor carries over the base part and all three fields, so changing the clone
  // leaves this item untouched.
  std::shared_ptr<TamberGameFramework::ConfigItem> Clone() const override {
    return std::make_shared<ShowcaseItemConfig>(*this);
  }
};

class ShowcaseItemTable : public TamberGameFramework::ConfigFileExtension<ShowcaseItemTable> {
 public:
  static constexpr const char* kAssetName = "Configs/ShowcaseItems";

  // These names are the keys ParseConfigItem reads by, and their order must match WriteToFile, or
  // values written back would land under the wrong column.
  void WriteHeaders(std::string& builder) const override { builder += "#id,name,count,price"; }
  // ParseConfigItem casts to this type without a check.
  std::shared_ptr<TamberGameFramework::ConfigItem> CreateConfigItem() override {
    return std::make_shared<ShowcaseItemConfig>();
  }
  std::shared_ptr<TamberGameFramework::ConfigItem> ParseConfigItem(const TamberGameFramework::VoskCsvRow& row) override;
};

}  // namespace huebox
