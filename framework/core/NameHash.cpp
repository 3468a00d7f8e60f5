/*
 * Turns a UTF-8 name into a 32-bit key by feeding its UTF-16 code units, one at a time, to a hash
 * with two running halves. Pure ASCII names are fed straight from their bytes; others are decoded
 * into a buffer of units first. Both paths stop at the first unit that Add refuses.
 */
#include "framework/core/NameHash.h"

#include <algorithm>
#include <vector>

namespace TamberGameFramework {
namespace {

// UTF-8 to UTF-16 code units; a malformed sequence counts as U+FFFD.
std::vector<std::uint16_t> ToUtf16(std::string_view text) {
  std::vector<std::uint16_t> units;
  // Enough for any input: no byte yields more than one unit, and a four-byte sequence yields two.
  units.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Stays -1 for a stray continuation byte or a lead of 0xF8 and up, which marks the sequence
    // malformed.
    int extra = -1;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      extra = 0;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      code = lead & 0x07;
    }
    bool valid = extra >= 0 && i + std::size_t(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      units.push_back(0xFFFD);
      // Skips one byte only, so decoding resumes right after the bad lead: a final E2 82 gives two
      // U+FFFD units.
      ++i;
      continue;
    }
    i += std::size_t(extra) + 1;
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 here and becomes the pair D83D DE00.
      code -= 0x10000;
      units.push_back(std::uint16_t(0xD800 + (code >> 10)));
      units.push_back(std::uint16_t(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back(std::uint16_t(code));
    }
  }
  return units;
}

// h1 takes the units at even positions, h2 those at odd ones; a 0 unit ends the name.
class UnitHash {
 public:
  bool Add(std::uint16_t unit) {
    if (unit == 0) return false;
    // For "A", h1 becomes (5381 * 33) ^ 65 = 177636 while h2 stays 5381, and Value gives
    // 372029405.
    std::uint32_t& h = (count++ % 2 == 0) ? h1 : h2;
    h = (h * 33u) ^ unit;
    return true;
  }
  std::int32_t Value() const { return static_cast<std::int32_t>(h1 + h2 * 1566083941u); }

 private:
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  std::size_t count = 0;
};

}  // namespace

std::int32_t NameHash(std::string_view utf8) {
  UnitHash hash;
  // Names are nearly always ASCII, whose bytes are their own UTF-16 units.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    for (char c : utf8) {
      if (!hash.Add(static_cast<std::uint16_t>(c))) break;
    }
  } else {
    for (std::uint16_t unit : ToUtf16(utf8)) {
      if (!hash.Add(unit)) break;
    }
  }
  return hash.Value();
}

}  // namespace TamberGameFramework
