// A configuration table: items by id in insertion order, parsed from the
// comma-separated text format, looked up by int or text id (with an optional
// replacement for missing ids), and written back. A game derives one table
// class per table, overriding CreateConfigItem and ParseConfigItem (calling
// the base first) and, to save, WriteHeaders and its item's WriteToFile. An
// override of CreateConfigItem() hides CreateConfigItem<T>(id) unless the table
// class says `using ConfigFile::CreateConfigItem;`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "framework/assets/config/ConfigItem.h"
#include "framework/assets/config/VoskCsvRow.h"
#include "framework/core/NameHash.h"
#include "framework/core/TypeName.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {

class ConfigFile {
 public:
  static constexpr const char* kConfigBundle = "configs/configfiles.assetbundle";

  virtual ~ConfigFile() = default;

  virtual void WriteHeaders(std::string& builder) const { builder += "#id"; }
  virtual void CreateReplaceItem() {}
  virtual std::shared_ptr<ConfigItem> CreateConfigItem();
  virtual std::shared_ptr<ConfigItem> ParseConfigItem(const VoskCsvRow& row);

  void ParseFromFile(const std::string& fileName);
  void ParseFromLocalFile(const std::string& fileName);
  void ParseFromTextAsset(const std::shared_ptr<const engine::TextAsset>& textAsset);
  void ParseFromPureText(const std::string& content);
  // Written to a temporary file beside fileName and renamed over it, so a
  // failed write never leaves half a table. False (logged) on failure.
  bool SaveToFile(const std::string& fileName) const;

  template <class T>
  std::shared_ptr<T> GetConfigItem(std::int32_t id) {
    std::shared_ptr<ConfigItem> item;
    if (const auto it = index.find(id); it != index.end()) {
      item = items[it->second];
    } else if (replaceItem) {
      engine::Debug::LogWarning(fmt::format(
          "#ConfigFile::GetConfigItem, no item found: {0}, file: {1}, using replace item!", id, TypeName<T>()));
      replaceItem->HandleEmptyID(id);
      item = replaceItem;
    }
    return std::dynamic_pointer_cast<T>(item);
  }
  template <class T>
  std::shared_ptr<T> GetConfigItem(const std::string& id) {
    return GetConfigItem<T>(NameHash(id));
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetConfigItems(const std::vector<std::int32_t>& idList) {
    std::vector<std::shared_ptr<T>> found;
    for (std::int32_t id : idList) {
      if (auto item = GetConfigItem<T>(id)) found.push_back(std::move(item));
    }
    return found;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetAllConfigItemsWithFilter(const std::function<bool(const T&)>& filter) const {
    std::vector<std::shared_ptr<T>> found;
    if (!filter) return found;
    for (const auto& item : items) {
      if (auto typed = std::dynamic_pointer_cast<T>(item); typed && filter(*typed)) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> GetAllConfigItems() const {
    return GetAllConfigItemsWithFilter<T>([](const T&) { return true; });
  }
  template <class T>
  std::shared_ptr<T> GetConfigItemWithFilter(const std::function<bool(const T&)>& filter) const {
    if (!filter) return nullptr;
    for (const auto& item : items) {
      if (auto typed = std::dynamic_pointer_cast<T>(item); typed && filter(*typed)) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::shared_ptr<T> CreateConfigItem(std::int32_t id) {
    GeneralUtils::Assert(
        !index.contains(id),
        fmt::format("#ConfigFile::CreateConfigItem, duplicated config item, type: {0}, id: {1}", TypeName<T>(), id));
    std::shared_ptr<ConfigItem> item = CreateConfigItem();
    item->ID = id;
    Add(item);
    return std::dynamic_pointer_cast<T>(item);
  }
  template <class T>
  std::shared_ptr<T> CreateDummyConfigItem(std::int32_t id) {
    auto item = CreateConfigItem<T>(id);
    if (item) item->InitDefault();
    return item;
  }

  std::size_t Count() const { return items.size(); }
  // What messages about this table call it: the file it was last read from.
  const std::string& SourceName() const { return sourceName; }

 protected:
  // Column readers for subclasses: a field that is present but not a number
  // is reported with the file and line, and fallback is used.
  std::int32_t ReadInt(const VoskCsvRow& row, const std::string& column, std::int32_t fallback = 0) const;
  float ReadFloat(const VoskCsvRow& row, const std::string& column, float fallback = 0.0f) const;
  std::string ReadString(const VoskCsvRow& row, const std::string& column) const;

  std::shared_ptr<ConfigItem> replaceItem;

 private:
  void Add(const std::shared_ptr<ConfigItem>& item);
  void ReportBadNumber(const VoskCsvRow& row, const std::string& column, const std::string& field) const;

  std::vector<std::shared_ptr<ConfigItem>> items;  // insertion order
  std::unordered_map<std::int32_t, std::size_t> index;
  std::string sourceName = "<text>";
};

}  // namespace TamberGameFramework
