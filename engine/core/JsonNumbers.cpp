/*
 * Walks a JSON value depth first and returns a pointer into it, usable only while that value lives
 * unchanged.
 */
#include "engine/core/JsonNumbers.h"

#include <algorithm>
#include <cmath>

namespace engine {

const nlohmann::json* FindOversizedNumber(const nlohmann::json& value, std::initializer_list<std::string_view> skipped) {
  // Integers are not examined. As fractions, 1e9 passes and 1.5e9 is reported.
  if (value.is_number_float()) {
    const double x = value.get<double>();
    return std::isfinite(x) && std::abs(x) <= kMaxContentNumber ? nullptr : &value;
  }
  if (value.is_array()) {
    for (const auto& item : value) {
      if (const auto* found = FindOversizedNumber(item)) return found;
    }
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if (std::find(skipped.begin(), skipped.end(), key) != skipped.end()) continue;
      // The skip list is not passed down, so a nested member with a skipped name is still
      // searched.
      if (const auto* found = FindOversizedNumber(item)) return found;
    }
  }
  return nullptr;
}

}  // namespace engine
