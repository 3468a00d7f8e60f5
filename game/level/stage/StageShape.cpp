/*
 * Derives a stage's shape from its name alone, cutting known parts off both ends until only the
 * kind is left. A part that does not fit makes the whole name yield nothing.
 */
#include "game/level/stage/StageShape.h"

#include <cctype>
#include <string>

namespace huebox {

namespace {

bool Digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    // isdigit is undefined for negative values, which a plain char can hold.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

StageShape StageShape::OfSize(int width, int height) {
  StageShape shape;
  shape.width = width;
  shape.height = height;
  return shape;
}

// "Stage_1313_DarkMove7" leaves "1313_DarkMove7", which gives 13 x 13; "DarkMove7" then loses its
// number and "Dark", and "Move" asks for patrols.
std::optional<StageShape> StageShape::FromName(std::string_view name) {
  if (name.ends_with(".json")) name.remove_suffix(5);
  if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  StageShape shape;
  std::string_view rest;
  // Must be tested before "Stage_", which also matches these names and would leave "Tex_" where
  // the size digits belong.
  if (name.starts_with("Stage_Tex_")) {
    rest = name.substr(10);
    shape.picture = true;
  } else if (name.starts_with("Stage2_")) {
    rest = name.substr(7);
  } else if (name.starts_with("Stage_")) {
    rest = name.substr(6);
  } else {
    return std::nullopt;
  }
  // WWHH_, then the series' kind and the stage's number.
  if (rest.size() < 6 || !Digits(rest.substr(0, 4)) || rest[4] != '_') return std::nullopt;
  shape.width = std::stoi(std::string(rest.substr(0, 2)));
  shape.height = std::stoi(std::string(rest.substr(2, 2)));
  std::string_view kind = rest.substr(5);
  while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.remove_suffix(1);
  if (kind.size() + 5 == rest.size()) return std::nullopt;  // no number
  if (kind.starts_with("Dark")) kind.remove_prefix(4);
  if (kind == "Move") {
    shape.patrols = true;
  } else if (kind.empty()) {
    shape.patrols = false;
  } else {
    return std::nullopt;
  }
  // Below three there is no cell inside the border ring.
  if (shape.width < 3 || shape.height < 3) return std::nullopt;
  shape.needsEnemy = !shape.picture;
  return shape;
}

}  // namespace huebox
