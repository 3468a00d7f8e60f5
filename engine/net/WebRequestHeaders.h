// Response header text as both transports read it: names compared in lower
// case, values trimmed.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::web_headers {

inline std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

inline std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace engine::web_headers
