// Fonts of one face at several sizes and outlines: each keeps its own
// metrics and glyphs whatever the face was last set to.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/FontLibrary.h"

namespace {

using engine::ui::FontLibrary;
using engine::ui::Glyph;
using engine::ui::TextureStore;

struct Seen {
  int lineHeight, ascent;
  std::vector<int> sizes;  // width, height, advance of each glyph
};

Seen Look(FontLibrary& fonts, FontLibrary::Font& font) {
  Seen seen{fonts.LineHeight(font), fonts.Ascent(font), {}};
  for (char32_t c : {U'A', U'g', U'7', U'\u4e2d'}) {
    const Glyph& glyph = fonts.GetGlyph(font, c);
    seen.sizes.insert(seen.sizes.end(), {glyph.width, glyph.height, glyph.advance});
  }
  return seen;
}

TEST(FontLibrary, FontsSharingAFaceKeepTheirOwnSizeAndOutline) {
  struct Setting {
    int pixelSize, outline;
  };
  const std::vector<Setting> settings{{56, 0}, {56, 3}, {22, 0}, {10, 0}};
  // Each setting alone in a library of its own...
  std::vector<Seen> alone;
  for (const Setting& s : settings) {
    TextureStore textures;
    FontLibrary fonts(textures);
    FontLibrary::Font* font = fonts.Open("", s.pixelSize, s.outline);
    ASSERT_TRUE(font) << "no fallback face";
    alone.push_back(Look(fonts, *font));
  }
  // ...and all of them in one library, glyphs asked for in turns.
  TextureStore textures;
  FontLibrary fonts(textures);
  std::vector<FontLibrary::Font*> shared;
  for (const Setting& s : settings) shared.push_back(fonts.Open("", s.pixelSize, s.outline));
  for (std::size_t i = settings.size(); i-- > 0;) {
    const Seen seen = Look(fonts, *shared[i]);
    EXPECT_EQ(seen.lineHeight, alone[i].lineHeight) << settings[i].pixelSize << "/" << settings[i].outline;
    EXPECT_EQ(seen.ascent, alone[i].ascent) << settings[i].pixelSize << "/" << settings[i].outline;
    EXPECT_EQ(seen.sizes, alone[i].sizes) << settings[i].pixelSize << "/" << settings[i].outline;
  }
  EXPECT_GT(alone[1].sizes[0], alone[0].sizes[0]) << "the outline widens the glyph";
  EXPECT_GT(alone[0].lineHeight, alone[2].lineHeight);
}

}  // namespace
