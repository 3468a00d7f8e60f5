// The pictures of the picture levels: ten flat pixel-art motifs on a
// contrasting background, drawn from 16 x 16 pixel maps and blown up to
// 256 x 256 so that each art pixel is a 16 x 16 block. Deterministic: the
// same code always gives the same bytes, which the content tests compare with
// the committed files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace huebox::pictures {

inline constexpr int kSize = 256;
inline constexpr int kArtSize = 16;

struct Picture {
  std::string name;  // "256/01" .. "256/10", the file under assets/Textures/ without ".png"
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};

// The names in order: "256/01" is the heart, ... "256/10" the sun.
std::vector<std::string> PictureNames();
// The picture of a name from PictureNames(); empty for any other name.
Picture Render(const std::string& name);
// The picture as PNG file bytes; empty for an empty picture.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

}  // namespace huebox::pictures
