// Fonts for UI text: finds font files by family name through fontconfig
// (families the machine lacks fall back to one that covers Chinese, Latin,
// Polish and Cyrillic), opens them with SDL2_ttf at pixel sizes, and
// rasterises glyphs on demand into atlas pages that live in the stage's
// texture store. Glyphs are white with coverage in alpha; text colour comes
// from the vertex colour. Each font file is opened once and set to the size
// and outline of whichever font asks next: a face of a large collection
// (Chinese) holds a few hundred kilobytes of tables.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/ui/DrawList.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

struct FontFace {
  std::string file;
  int index = 0;
  std::string family;  // as fontconfig names it
};

struct Glyph {
  TextureId texture = kWhiteTexture;
  Rect uv;
  int width = 0, height = 0;  // bitmap size in pixels; 0 for blanks
  int advance = 0;
  bool provided = false;  // the font has a real glyph for it
};

class FontLibrary {
 public:
  struct Font;

  explicit FontLibrary(TextureStore& textures);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool Ready() const { return ready; }

  // The font file for a family name (or a path to a font file). A family that
  // is not installed resolves, with one warning, to the fallback face.
  static std::optional<FontFace> Resolve(const std::string& family);
  // The installed face that covers every script the game's texts use.
  static std::optional<FontFace> FallbackFace();

  // Null when the font cannot be opened (the reason is logged once).
  Font* Open(const std::string& family, int pixelSize, int outline = 0);
  const Glyph& GetGlyph(Font& font, char32_t codepoint);
  int LineHeight(const Font& font) const;
  int Ascent(const Font& font) const;
  // Whether the family's face has a glyph for the code point.
  bool ProvidesGlyph(const std::string& family, char32_t codepoint);

 private:
  struct Page {
    TextureId texture;
    int cursorX = 0, cursorY = 0, rowHeight = 0;
  };
  struct Face;
  bool Pack(int w, int h, TextureId& texture, int& x, int& y);
  Face* OpenFace(const FontFace& face);
  // Sets the font's face to the font's size and outline.
  static void Select(Font& font);

  TextureStore& textures;
  bool ready = false;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;  // by file and index
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<Font>> fonts;
  std::vector<Page> pages;
  static constexpr int kOpeningSize = 16;  // a face's size until a font sets its own
  static constexpr int kPageSize = 512;  // 1 MiB a page, on the CPU and again on the GPU
};

}  // namespace engine::ui
