/*
 * Turns table text into items and writes items back out as text. The parse entry points narrow
 * down to one path, from file name to text asset to plain text to rows, and each row passes
 * through the virtual ParseConfigItem before Add stores it. The item list keeps the order while
 * the index maps an id to a position in that list, so both must change together. Every parse ends
 * by calling CreateReplaceItem, even when no text was found.
 */
#include "framework/assets/config/ConfigFile.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "framework/assets/AssetManager.h"
#include "framework/assets/config/VoskCsvParser.h"

namespace TamberGameFramework {

// An override must return a non-null item, since callers write its ID straight away.
std::shared_ptr<ConfigItem> ConfigFile::CreateConfigItem() {
  GeneralUtils::Assert(false, "ConfigFile.CreateConfigItem must be implemented!");
  return nullptr;
}

std::shared_ptr<ConfigItem> ConfigFile::ParseConfigItem(const VoskCsvRow& row) {
  const auto id = row["id"];
  GeneralUtils::Assert(id.has_value(), "ConfigFile.ParseConfigItem must have id!");
  std::shared_ptr<ConfigItem> item = CreateConfigItem();
  item->ID = GeneralUtils::ToInt(*id);
  const auto available = row["available_type"];
  // An item is open unless the column says otherwise: a missing or empty field and "1" open it,
  // "0" and negative numbers close it.
  item->IsOpen = !available || available->empty() || GeneralUtils::ToInt(*available) > 0;
  return item;
}

void ConfigFile::ParseFromFile(const std::string& fileName) {
  engine::Debug::Log(fmt::format("#ConfigFile::ParseFromFile, file name:{0}", fileName));
  sourceName = fileName;
  AssetManager* assets = AssetManager::Get();
  // Without an asset manager a null asset is passed on, which leads to the same result as a
  // missing file: no rows, only the replacement hook.
  ParseFromTextAsset(assets ? assets->LoadAsset<engine::TextAsset>(fileName, kConfigBundle) : nullptr);
}

void ConfigFile::ParseFromLocalFile(const std::string& fileName) {
  sourceName = fileName;
  AssetManager* assets = AssetManager::Get();
  ParseFromTextAsset(assets ? assets->LoadAssetFromLocal<engine::TextAsset>(fileName) : nullptr);
}

void ConfigFile::ParseFromTextAsset(const std::shared_ptr<const engine::TextAsset>& textAsset) {
  if (textAsset) {
    ParseFromPureText(textAsset->Text());
  } else {
    CreateReplaceItem();
  }
}

// Existing items are not cleared, so parsing a second text adds to the table, and ids already
// present win over the new rows.
void ConfigFile::ParseFromPureText(const std::string& content) {
  const auto rows = VoskCsvParser::Parse(content, sourceName);
  for (const VoskCsvRow& row : rows.value_or(std::vector<VoskCsvRow>{})) {
    std::shared_ptr<ConfigItem> item = ParseConfigItem(row);
    // Closed rows are dropped before the duplicate check, so a closed row with id 5 does not block
    // a later open row with id 5.
    if (!item || !item->IsOpen) continue;
    if (index.contains(item->ID)) {
      // One bad row must not cost the rest of the table.
      engine::Debug::LogError(
          fmt::format("#ConfigFile::ParseFromPureText, file: {0}, line: {1}, duplicated id: {2}, "
                      "row skipped",
                      sourceName, row.LineNumber(), item->ID));
      continue;
    }
    Add(item);
  }
  CreateReplaceItem();
}

void ConfigFile::Add(const std::shared_ptr<ConfigItem>& item) {
  // The position is taken before the push: the first item gets 0. Swapping the two lines would
  // make every index point one past its item.
  index[item->ID] = items.size();
  items.push_back(item);
}

bool ConfigFile::SaveToFile(const std::string& fileName) const {
  std::string text;
  WriteHeaders(text);
  for (const auto& item : items) {
    // The break goes before each item because WriteHeaders leaves its line open.
    text += "\r\n";
    item->WriteToFile(text);
  }
  text += "\n";
  const std::filesystem::path path(fileName);
  std::error_code error;
  // A failure here is not tested directly; it shows up when the temporary file cannot be opened.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  const std::filesystem::path temporary = path.string() + ".tmp";
  bool written = false;
  {
    // Binary mode keeps the "\r\n" breaks as written, and the enclosing scope closes the stream
    // before the rename, which Windows may refuse on an open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    written = out && out.write(text.data(), std::streamsize(text.size())) && out.flush();
  }
  if (written) std::filesystem::rename(temporary, path, error);
  if (!written || error) {
    std::filesystem::remove(temporary, error);
    engine::Debug::LogError(fmt::format("#ConfigFile::SaveToFile {0}, failed!", fileName));
    return false;
  }
  engine::Debug::Log(fmt::format("#ConfigFile::SaveToFile {0}, success!", fileName));
  return true;
}

void ConfigFile::ReportBadNumber(const VoskCsvRow& row, const std::string& column, const std::string& field) const {
  engine::Debug::LogError(
      fmt::format("#ConfigFile::ParseConfigItem, file: {0}, line: {1}, column {2} is not a "
                  "number: '{3}'",
                  sourceName, row.LineNumber(), column, field));
}

std::int32_t ConfigFile::ReadInt(const VoskCsvRow& row, const std::string& column, std::int32_t fallback) const {
  const auto field = row[column];
  if (!field || field->empty()) return fallback;
  // A field of spaces only gets past the empty check above, trims to nothing, and is reported as a
  // bad number.
  const std::string text = GeneralUtils::Trim(*field);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars does not accept a leading plus, so it is skipped by hand and "+7" reads as 7.
  const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be consumed: "12a" stops at the "a" and yields the fallback, as does a
  // value outside the 32-bit range.
  if (text.empty() || ec != std::errc() || ptr != end) {
    ReportBadNumber(row, column, *field);
    return fallback;
  }
  return value;
}

float ConfigFile::ReadFloat(const VoskCsvRow& row, const std::string& column, float fallback) const {
  const auto field = row[column];
  // A missing or empty field is a normal default and is not logged; only text that is not numeric
  // is reported.
  if (!field || field->empty()) return fallback;
  if (!GeneralUtils::IsNumeric(*field)) {
    ReportBadNumber(row, column, *field);
    return fallback;
  }
  return GeneralUtils::ToFloat(*field);
}

// A missing column and an empty field both come back as an empty string, so callers cannot tell
// them apart.
std::string ConfigFile::ReadString(const VoskCsvRow& row, const std::string& column) const {
  return row[column].value_or(std::string{});
}

}  // namespace TamberGameFramework
