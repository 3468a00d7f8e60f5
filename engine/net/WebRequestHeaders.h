// Response header text as both transports read it: names compared in lower
// case, values trimmed.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace engine {

// The form a header name is kept and looked up in.
inline std::string HeaderKey(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

inline std::string TrimHeaderText(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Keeps a "Name: value" line of a response; other lines are left out.
inline void AddHeaderLine(std::map<std::string, std::string>& headers, const std::string& line) {
  const auto colon = line.find(':');
  if (colon != std::string::npos)
    headers[HeaderKey(TrimHeaderText(line.substr(0, colon)))] = TrimHeaderText(line.substr(colon + 1));
}

}  // namespace engine
