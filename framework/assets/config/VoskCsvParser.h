// The text format of configuration tables: "\r" removed, lines split at "\n",
// an optional "#name,name" header, "#" comment lines and empty lines skipped,
// fields split at every "," with no quoting, escaping or trimming.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/assets/config/VoskCsvRow.h"

namespace TamberGameFramework {

class VoskCsvParser {
 public:
  // Lines longer than this are skipped with an error naming the line.
  static constexpr std::size_t kMaxLineLength = 64 * 1024;

  // None for a missing text. sourceName only names the text in messages.
  static std::optional<std::vector<VoskCsvRow>> Parse(const std::optional<std::string>& text,
                                                      const std::string& sourceName = "<text>");
};

}  // namespace TamberGameFramework
