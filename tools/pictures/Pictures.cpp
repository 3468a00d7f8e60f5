/*
 * Holds small character-drawn pictures and enlarges them into opaque RGBA images. PictureNames
 * numbers the motifs by their place in the table, Render looks a name up in that list and uses the
 * same index to pick the motif, and EncodePng packs the pixels as PNG. The table's order is
 * therefore part of the interface: moving a motif changes which picture a name stands for.
 */
#include "tools/pictures/Pictures.h"

#include <array>
#include <cstddef>
#include <map>

#include <stb/stb_image_write.h>

namespace huebox::pictures {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// A motif: 16 rows of 16 characters, top row first; '.' is the background
// and every other character a colour of the palette.
struct Motif {
  const char* title;
  // Also used for any character that the palette lacks, so a mistyped letter shows up as a hole in
  // the picture and raises no error.
  Rgb background;
  // Keys are case-sensitive: the fish and the house, for instance, use upper and lower case
  // letters as separate colours.
  std::map<char, Rgb> palette;
  // The compiler checks neither the length of a row nor that all rows are given. Render indexes
  // them without a test, so each must be present and hold at least kArtSize characters.
  std::array<const char*, kArtSize> rows;
};

// The maps stay one row a line, so that they read as the pictures they are.
// clang-format off
const std::vector<Motif>& Motifs() {
  // Built on the first call and kept until the program ends, so the references that callers take
  // into it stay valid. A new motif belongs at the end, where it leaves the existing numbers
  // alone.
  static const std::vector<Motif> motifs = {
      {"heart",
       {40, 170, 230},
       {{'R', {230, 30, 60}}, {'w', {255, 235, 240}}, {'k', {120, 10, 40}}},
       {"................",
        "................",
        "...kkkk..kkkk...",
        "..kRRRRkkRRRRk..",
        ".kRwwRRRRRRRRRk.",
        ".kRwRRRRRRRRRRk.",
        ".kRRRRRRRRRRRRk.",
        ".kRRRRRRRRRRRRk.",
        "..kRRRRRRRRRRk..",
        "...kRRRRRRRRk...",
        "....kRRRRRRk....",
        ".....kRRRRk.....",
        "......kRRk......",
        ".......kk.......",
        "................",
        "................"}},
      {"star",
       {60, 40, 150},
       {{'Y', {255, 215, 0}}, {'o', {255, 150, 0}}, {'w', {255, 250, 200}}},
       {"................",
        ".......oo.......",
        ".......YY.......",
        "......oYYo......",
        "......YwYY......",
        ".oYYYYYwYYYYYYo.",
        "..oYYYYYYYYYYo..",
        "...oYYYYYYYYo...",
        "....YYYYYYYY....",
        "....YYYYYYYY....",
        "...oYYYooYYYo...",
        "...YYYo..oYYY...",
        "..oYYo....oYYo..",
        "..YYo......oYY..",
        "..o..........o..",
        "................"}},
      {"fish",
       {20, 90, 170},
       {{'O', {255, 120, 20}}, {'y', {255, 200, 60}}, {'w', {255, 255, 255}}, {'k', {20, 20, 40}},
        {'b', {150, 220, 255}}},
       {"................",
        "............b...",
        "..........b.....",
        "......OOO.....b.",
        ".....OOOOOO.....",
        "....OyOOOOOO..OO",
        "...OwkOOyOOOOOOO",
        "..OOkkOOyOOOOOOy",
        "..OOOOOOyOOOOOOy",
        "...OOOOOyOOOOOOO",
        "....OyOOOOOO..OO",
        ".....OOOOOO.....",
        "......OOO.......",
        "................",
        "................",
        "................"}},
      {"smiley",
       {230, 40, 130},
       {{'Y', {255, 225, 40}}, {'k', {40, 25, 10}}, {'r', {255, 150, 120}}},
       {"................",
        ".....kkkkkk.....",
        "...kkYYYYYYkk...",
        "..kYYYYYYYYYYk..",
        ".kYYYYYYYYYYYYk.",
        ".kYYYkkYYkkYYYk.",
        "kYYYYkkYYkkYYYYk",
        "kYYYYkkYYkkYYYYk",
        "kYYYYYYYYYYYYYYk",
        "kYrrYYYYYYYYrrYk",
        "kYYkYYYYYYYYkYYk",
        ".kYYkYYYYYYkYYk.",
        ".kYYYkkkkkkYYYk.",
        "..kYYYYYYYYYYk..",
        "...kkYYYYYYkk...",
        ".....kkkkkk....."}},
      {"cat",
       {90, 200, 120},
       {{'O', {240, 140, 40}}, {'w', {255, 245, 230}}, {'k', {30, 20, 20}}, {'p', {255, 120, 160}},
        {'g', {120, 230, 60}}},
       {"................",
        "..k..........k..",
        ".kOk........kOk.",
        ".kpOk......kOpk.",
        ".kppOkkkkkkOppk.",
        ".kOOOOOOOOOOOOk.",
        "kOOOOOOOOOOOOOOk",
        "kOOkgkOOOOkgkOOk",
        "kOOkkkOOOOkkkOOk",
        "kOOOOOOOOOOOOOOk",
        "kwwOOOOppOOOOwwk",
        "kwwwOOOkkOOOwwwk",
        ".kwwwOkwwkOwwwk.",
        "..kwwwwwwwwwwk..",
        "...kkkkkkkkkk...",
        "................"}},
      {"flower",
       {255, 235, 120},
       {{'P', {220, 50, 180}}, {'p', {255, 130, 220}}, {'Y', {255, 170, 0}}, {'G', {30, 150, 50}},
        {'g', {90, 200, 80}}},
       {"................",
        ".....PP..PP.....",
        "....PppPPppP....",
        "....PpppppppP...",
        "..PPPppYYppPPP..",
        ".PpppPYYYYPpppP.",
        ".PpppPYYYYPpppP.",
        "..PPPppYYppPPP..",
        "....PpppppppP...",
        "....PppPPppP....",
        ".....PP.GPP.....",
        "........G...gg..",
        "..gg....G..gGg..",
        "..gGg...G.gGg...",
        "...gGg..GgGg....",
        ".....GGGGG......"}},
      {"rocket",
       {15, 20, 60},
       {{'w', {235, 235, 245}}, {'R', {230, 40, 40}}, {'b', {60, 180, 255}}, {'O', {255, 140, 0}},
        {'y', {255, 230, 60}}, {'s', {255, 255, 200}}},
       {".s.........s....",
        ".......RR.......",
        "......RRRR......",
        "......wwww....s.",
        ".....wwwwww.....",
        ".....wwbbww.....",
        "..s..wbbbbw.....",
        ".....wwbbww.....",
        ".....wwwwww..s..",
        ".....wwwwww.....",
        "....RwwwwwwR....",
        "...RRwwwwwwRR...",
        "...RR.OOOO.RR...",
        "......OyyO......",
        ".s.....yy.....s.",
        ".......yy......."}},
      {"tree",
       {140, 210, 255},
       {{'G', {20, 130, 40}}, {'g', {80, 200, 70}}, {'B', {120, 70, 30}}, {'r', {230, 30, 40}},
        {'d', {60, 160, 40}}},
       {"................",
        ".......gg.......",
        "......gGGg......",
        ".....gGGrGg.....",
        "....gGGGGGGg....",
        "...gGrGGGGGGg...",
        "....gGGGGrGg....",
        "...gGGGGGGGGg...",
        "..gGGrGGGGGGGg..",
        ".gGGGGGGGGrGGGg.",
        "..gggggggggggg..",
        ".......BB.......",
        ".......BB.......",
        "dddddddBBddddddd",
        "dddddddddddddddd",
        "dddddddddddddddd"}},
      {"house",
       {120, 220, 240},
       {{'R', {200, 40, 30}}, {'W', {250, 230, 190}}, {'B', {110, 60, 30}}, {'b', {70, 160, 255}},
        {'G', {50, 170, 50}}, {'k', {60, 30, 20}}},
       {"................",
        "...........kk...",
        ".......RR..kk...",
        "......RRRR.kk...",
        ".....RRRRRRkk...",
        "....RRRRRRRRR...",
        "...RRRRRRRRRRR..",
        "..RRRRRRRRRRRRR.",
        "...WWWWWWWWWWW..",
        "...WbbWWWWWbbW..",
        "...WbbWBBBWbbW..",
        "...WWWWBBBWWWW..",
        "...WWWWBBBWWWW..",
        "...WWWWBBBWWWW..",
        "GGGGGGGGGGGGGGGG",
        "GGGGGGGGGGGGGGGG"}},
      {"sun",
       {30, 110, 220},
       {{'Y', {255, 220, 0}}, {'O', {255, 120, 0}}, {'k', {90, 50, 0}}, {'r', {255, 90, 90}}},
       {"................",
        ".O.....OO.....O.",
        "..O....OO....O..",
        "...O........O...",
        ".....YYYYYY.....",
        "....YYYYYYYY....",
        "...YYkYYYYkYY...",
        "OO.YYkYYYYkYY.OO",
        "OO.YYYYYYYYYY.OO",
        "...YrYYYYYYrY...",
        "...YYkYYYYkYY...",
        "....YYkkkkYY....",
        ".....YYYYYY.....",
        "...O........O...",
        "..O....OO....O..",
        ".O.....OO.....O."}},
  };
  return motifs;
}
// clang-format on

}  // namespace

// Gives one name per motif, in table order. Render depends on that match between the two
// positions.
std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < Motifs().size(); ++i) {
    // Numbers start at 1 and are padded to two digits: index 0 gives "256/01" and index 9 gives
    // "256/10".
    names.push_back("256/" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1));
  }
  return names;
}

// Finds the name's index, then fills the image by enlarging the motif without smoothing. An
// unknown name matches nothing and returns the Picture just as it was constructed, without an
// exception, so callers have to check for that themselves.
Picture Render(const std::string& name) {
  const auto names = PictureNames();
  Picture picture;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The names differ from one another, so at most one index gets past this test and the picture
    // is filled no more than once.
    if (names[i] != name) continue;
    const Motif& motif = Motifs()[i];
    // Side of the square of pixels that one character becomes. kSize has to be a multiple of
    // kArtSize: with 100 and 16, say, the scale would be 6, and pixel 99 would ask for row 99 / 6
    // = 16, one past the last.
    constexpr int kScale = kSize / kArtSize;
    picture.name = name;
    picture.width = kSize;
    picture.height = kSize;
    // Four bytes per pixel. The cast comes first so that the multiplication is done in std::size_t
    // rather than int.
    picture.rgba.resize(std::size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Integer division maps a whole run of pixels to one character. At a scale of 16, pixels 0
        // to 15 read character 0 and pixel 16 reads character 1.
        const char c = motif.rows[std::size_t(y / kScale)][x / kScale];
        const auto found = motif.palette.find(c);
        // The '.' takes this path as well, as long as no palette defines it.
        const Rgb rgb = found == motif.palette.end() ? motif.background : found->second;
        // Rows are stored top first without padding, which is the layout EncodePng passes on with
        // its stride of width * 4.
        std::uint8_t* p = &picture.rgba[(std::size_t(y) * kSize + std::size_t(x)) * 4];
        p[0] = rgb.r;
        p[1] = rgb.g;
        p[2] = rgb.b;
        // Full alpha throughout, background included, so the pictures have no transparent parts.
        p[3] = 255;
      }
    }
  }
  return picture;
}

// Gives the PNG file's bytes, or an empty vector on failure. The caller must supply width * height
// * 4 bytes in rgba, since the length is not compared with the dimensions here.
std::vector<std::uint8_t> EncodePng(const Picture& picture) {
  std::vector<std::uint8_t> bytes;
  if (picture.width <= 0 || picture.height <= 0) return bytes;
  // The image writer hands its output to this callback with the context pointer it was given, here
  // the address of bytes. The lambda captures nothing, because it has to convert to a plain
  // function pointer.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), begin, begin + size);
  };
  if (!stbi_write_png_to_func(append, &bytes, picture.width, picture.height, 4, picture.rgba.data(),
                              picture.width * 4)) {
    // Discards whatever was already appended, so a failed encode cannot pass for a short file.
    bytes.clear();
  }
  return bytes;
}

}  // namespace huebox::pictures
