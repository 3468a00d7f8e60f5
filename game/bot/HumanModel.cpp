/*
 * Turns the settings text into a HumanModel and back, and draws the lag of each swipe. The parser
 * takes one comma-separated item at a time, looks its name up in a key table that also holds the
 * range, and stops at the first error. The model then still holds the items read before it, so
 * callers must check the error first.
 */
#include "game/bot/HumanModel.h"

#include <charconv>
#include <optional>

#include <fmt/format.h>

namespace huebox {
namespace {

// The whole text must be one number in range: trailing characters, a leading space or plus sign,
// and overflow all give nullopt.
std::optional<long long> Whole(std::string_view text, long long low, long long high) {
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

struct Key {
  std::string_view name;
  long long low;
  long long high;
  const char* unit;
};

// ParseHumanModel picks the field by position in this table, so a reordered or inserted row needs
// its index tests changed too.
constexpr Key kKeys[] = {
    {"delay", 0, HumanModel::kMaxDelayMs, "milliseconds"},
    {"jitter", 0, HumanModel::kMaxJitterMs, "milliseconds"},
    {"turns", 0, HumanModel::kMaxTurns, "turns"},
    {"seed", 0, 0xFFFFFFFFLL, ""},
};

}  // namespace

std::string HumanModel::Text() const {
  return fmt::format("delay={},jitter={},turns={},seed={}", delayMs, jitterMs, turns, seed);
}

HumanModelParse ParseHumanModel(std::string_view text) {
  HumanModelParse parse;
  if (text.empty()) {
    parse.error = "the human model needs settings such as delay=250,jitter=150,turns=2,seed=1";
    return parse;
  }
  bool seen[std::size(kKeys)] = {};
  while (parse.error.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t equals = item.find('=');
    const std::string_view name = item.substr(0, equals);
    std::size_t k = 0;
    while (k < std::size(kKeys) && kKeys[k].name != name) ++k;
    if (equals == std::string_view::npos || k == std::size(kKeys)) {
      parse.error = fmt::format("'{}' is not one of delay=, jitter=, turns=, seed=", item);
      break;
    }
    if (seen[k]) {
      parse.error = fmt::format("{} is given twice", name);
      break;
    }
    seen[k] = true;
    const Key& key = kKeys[k];
    const auto value = Whole(item.substr(equals + 1), key.low, key.high);
    if (!value) {
      parse.error = fmt::format("{} needs a whole number from {} to {}{}{}", name, key.low, key.high,
                                *key.unit ? " " : "", key.unit);
      break;
    }
    HumanModel& m = parse.model;
    if (k == 0) m.delayMs = int(*value);
    if (k == 1) m.jitterMs = int(*value);
    if (k == 2) m.turns = int(*value);
    if (k == 3) m.seed = std::uint32_t(*value);
    if (comma == std::string_view::npos) break;
    // After a trailing comma the rest is empty, and the next pass rejects it as an unknown item.
    text.remove_prefix(comma + 1);
  }
  return parse;
}

double HumanHand::NextLag() {
  // The draw is made even without jitter, so the sequence depends on the seed alone.
  const double unit = std::uniform_real_distribution<double>(0.0, 1.0)(random);
  // With delay=250 and jitter=150, a draw of 0.5 gives 0.25 + 0.075 = 0.325 seconds.
  return model.Delay() + unit * model.Jitter();
}

}  // namespace huebox
