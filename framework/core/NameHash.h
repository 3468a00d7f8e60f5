// The 32-bit name hash that keys event names, state ids and configuration ids.
// It walks the name's UTF-16 code units up to the end or the first 0 unit:
// h1 takes the even positions and h2 the odd ones, each h := (h * 33) ^ unit
// from 5381, and the result is h1 + h2 * 1566083941, all wrapping at 32 bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace TamberGameFramework {

std::int32_t NameHash(std::string_view utf8);

}  // namespace TamberGameFramework
