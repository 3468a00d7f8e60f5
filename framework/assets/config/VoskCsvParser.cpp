/*
 * Turns the text of a table into rows: the text is cut into lines, a leading "#" line supplies the
 * column names, and the other lines are cut into fields. A row keeps its fields by position and by
 * name, with its line number for messages. An overlong line is logged and left out, while a
 * repeated column name ends the whole parse with an exception.
 */
#include "framework/assets/config/VoskCsvParser.h"

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"

namespace TamberGameFramework {

namespace {

std::vector<std::string> SplitAtCommas(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // At the last field comma is npos, and substr cuts the oversized length down to the rest of
    // the line. Empty fields are kept: "a,,b" gives "a", "" and "b".
    parts.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != '\r') clean.push_back(c);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = clean.find('\n', start);
    // A text ending in "\n" yields one last empty line, which Parse skips.
    lines.push_back(clean.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

std::optional<std::vector<VoskCsvRow>> VoskCsvParser::Parse(const std::optional<std::string>& text,
                                                            const std::string& sourceName) {
  if (!text) return std::nullopt;
  const std::vector<std::string> lines = SplitLines(*text);
  std::vector<std::string> names;
  std::size_t first = 0;
  // Only the very first line can be the header; "#id,name" gives the names "id" and "name".
  if (!lines.empty() && !lines[0].empty() && lines[0][0] == '#') {
    names = SplitAtCommas(lines[0].substr(1));
    first = 1;
  }
  std::vector<VoskCsvRow> rows;
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#') continue;
    const int lineNumber = int(i) + 1;
    if (line.size() > kMaxLineLength) {
      engine::Debug::LogError(
          fmt::format("#VoskCsvParser::Parse, file: {0}, line: {1}, line longer than {2} "
                      "characters, skipped",
                      sourceName, lineNumber, kMaxLineLength));
      continue;
    }
    std::vector<std::string> fields = SplitAtCommas(line);
    std::map<std::string, std::string> byName;
    // Stops at the shorter list. With names a,b,c and fields 1,2 there is no entry for c; surplus
    // fields can be reached by position only.
    for (std::size_t k = 0; k < std::min(names.size(), fields.size()); ++k) {
      if (!byName.emplace(names[k], fields[k]).second) {
        throw engine::Exception(fmt::format("#VoskCsvParser::Parse, file: {0}, line: {1}, duplicated column name: {2}",
                                            sourceName, lineNumber, names[k]));
      }
    }
    rows.emplace_back(std::move(fields), std::move(byName), lineNumber);
  }
  return rows;
}

}  // namespace TamberGameFramework
