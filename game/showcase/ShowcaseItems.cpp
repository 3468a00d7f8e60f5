/*
 * Converts the showcase's items to and from table rows, adding three columns to what the base
 * classes handle.
 */
#include "game/showcase/ShowcaseItems.h"

namespace huebox {

void ShowcaseItemConfig::WriteToFile(std::string& builder) const {
  ConfigItem::WriteToFile(builder);
  // The leading comma joins these columns to what the base has just written.
  builder += "," + name + "," + std::to_string(count) + "," + std::to_string(price);
}

std::shared_ptr<TamberGameFramework::ConfigItem> ShowcaseItemTable::ParseConfigItem(
    const TamberGameFramework::VoskCsvRow& row) {
  // The unchecked cast relies on the base returning the type that CreateConfigItem makes.
  auto item = std::static_pointer_cast<ShowcaseItemConfig>(ConfigFile::ParseConfigItem(row));
  item->name = ReadString(row, "name");
  item->count = ReadInt(row, "count");
  item->price = ReadInt(row, "price");
  return item;
}

}  // namespace huebox
