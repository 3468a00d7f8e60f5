// One parsed row of a configuration table: its fields in line order, the
// fields by column name when the table has a header, and the line it came from
// (for messages about bad input).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TamberGameFramework {

class VoskCsvRow {
 public:
  VoskCsvRow(std::vector<std::string> fields, std::map<std::string, std::string> fieldDic, int lineNumber)
      : m_Fields(std::move(fields)), m_FieldDic(std::move(fieldDic)), lineNumber(lineNumber) {}

  // By position, wrapping around the field count both ways (-1 is the last
  // field); none when the row has no fields.
  std::optional<std::string> operator[](int i) const {
    if (m_Fields.empty()) return std::nullopt;
    const int n = int(m_Fields.size());
    return m_Fields[std::size_t(((i % n) + n) % n)];
  }
  // By column name; none when the name is missing or the table has no header.
  std::optional<std::string> operator[](const std::string& name) const {
    const auto it = m_FieldDic.find(name);
    if (it == m_FieldDic.end()) return std::nullopt;
    return it->second;
  }
  const std::vector<std::string>& Fields() const { return m_Fields; }
  int LineNumber() const { return lineNumber; }

 private:
  std::vector<std::string> m_Fields;
  std::map<std::string, std::string> m_FieldDic;
  int lineNumber;
};

}  // namespace TamberGameFramework
