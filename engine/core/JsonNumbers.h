// Content numbers are read into ints and floats; a fraction too large for
// them (1e96 where an int is meant) would overflow on the way. No field of the
// game's data holds a fraction past kMaxContentNumber, so one that does marks
// its entry as damaged.
#pragma once

#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

constexpr double kMaxContentNumber = 1e9;

// The first fraction in value that is not finite or past the limit, or null;
// the members named in skipped (of value itself) are not looked into.
const nlohmann::json* FindOversizedNumber(const nlohmann::json& value,
                                          std::initializer_list<std::string_view> skipped = {});

}  // namespace engine
