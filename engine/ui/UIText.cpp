/*
 * Paints a text field by laying its characters out in lines and adding a textured quad for each
 * glyph that has a picture. Layout works in framebuffer pixels, so that glyphs are requested at
 * the size they are shown, and positions are divided by the pixel scale again just before the
 * transform. When shrinking picks a smaller font, the text is laid out a second time. The outline
 * and fill passes then share the same lines, and no layout is kept between paints.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/DrawList.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UIConfig.h"

namespace engine::ui {
namespace {

// Full-width punctuation is included, so a line can also break before it.
bool BreaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x3000 && c <= 0x303F);
}

struct TextLine {
  std::vector<char32_t> chars;
  int width = 0;
};

// Fills each line greedily by summing glyph advances. At least one line comes back, even for empty
// text, and a word too long for a whole line is cut between characters.
std::vector<TextLine> LayOut(FontLibrary& fonts, FontLibrary::Font& font, const std::vector<char32_t>& text, int maxWidth,
                         bool wrap) {
  std::vector<TextLine> lines(1);
  int lastBreak = -1;  // index in the current line after which it may break
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
      lastBreak = -1;
      continue;
    }
    if (c == U'\r') continue;
    const int advance = fonts.GetGlyph(font, c).advance;
    TextLine& line = lines.back();
    // An empty line takes any character, however wide, so a narrow box cannot produce endless
    // empty lines. A space may hang over the edge instead of opening the next line.
    if (wrap && maxWidth > 0 && line.width + advance > maxWidth && !line.chars.empty() && c != U' ') {
      TextLine next;
      // When "ab cde" overflows at e, lastBreak is 2: "cd" moves down, the old line is trimmed to
      // "ab", and e then joins "cd".
      if (!BreaksAnywhere(c) && lastBreak >= 0) {
        // Move the unfinished word down.
        next.chars.assign(line.chars.begin() + lastBreak + 1, line.chars.end());
        line.chars.resize(std::size_t(lastBreak) + 1);
      }
      while (!line.chars.empty() && line.chars.back() == U' ') line.chars.pop_back();
      // Both widths are summed again because characters moved or were trimmed; alignment relies on
      // them.
      line.width = 0;
      for (char32_t k : line.chars) line.width += fonts.GetGlyph(font, k).advance;
      for (char32_t k : next.chars) next.width += fonts.GetGlyph(font, k).advance;
      lines.push_back(std::move(next));
      lastBreak = -1;
    }
    // Adding a line may have moved the vector's storage, so the earlier line reference must not be
    // used from here on.
    TextLine& current = lines.back();
    current.chars.push_back(c);
    current.width += advance;
    if (c == U' ' || BreaksAnywhere(c)) lastBreak = int(current.chars.size()) - 1;
  }
  return lines;
}

// The largest pixel size at most sizePx at which lines (laid out at sizePx) fit in room.
int FittedSize(FontLibrary& fonts, FontLibrary::Font* font, const std::vector<TextLine>& lines, int sizePx,
               glm::vec2 room, float lineSpacingPx) {
  if (!font || lines.empty()) return sizePx;
  const float roomX = std::max(1.0f, room.x), roomY = std::max(1.0f, room.y);
  int widest = 0;
  for (const TextLine& line : lines) widest = std::max(widest, line.width);
  const float tall = float(fonts.LineHeight(*font)) * float(lines.size()) + lineSpacingPx * float(lines.size() - 1);
  // Glyph sizes scale with the font size, closely enough for one step.
  const float scale = std::min({1.0f, roomX / float(std::max(widest, 1)), roomY / std::max(tall, 1.0f)});
  // At size 24, a widest line of 200 pixels in a room of 150 gives scale 0.75 and size 18.
  // Rounding goes down, and the result is never below 1.
  return std::max(1, int(std::floor(float(sizePx) * scale)));
}

}  // namespace

const std::string& UIText::FontFamily() const { return font.empty() ? UIConfig::DefaultFont() : font; }

void UIText::Paint(PaintContext& ctx, const Affine& toScreen, float alpha) {
  if (text.empty() || !ctx.fonts || !ctx.fonts->Ready()) return;
  const float px = ctx.pixelScale;
  int sizePx = int(std::lround(fontSize * px));
  FontLibrary::Font* fill = ctx.fonts->Open(FontFamily(), sizePx, 0);
  if (!fill) return;
  const auto chars = DecodeUtf8(text);
  auto lines = LayOut(*ctx.fonts, *fill, chars, int(Width() * px), wrap);
  if (shrinkToFit) {
    // The inset comes off both sides: 100 units with an inset of 10 at scale 1.5 leave 120 pixels.
    const glm::vec2 room = (Size() - glm::vec2(2.0f * fitInset)) * px;
    const int fitted = FittedSize(*ctx.fonts, fill, lines, sizePx, room, lineSpacing * px);
    if (fitted < sizePx) {
      // Size, font and lines change together, since line widths belong to one font size. If the
      // smaller font does not open, the full size stays.
      if (FontLibrary::Font* smaller = ctx.fonts->Open(FontFamily(), fitted, 0)) {
        sizePx = fitted;
        fill = smaller;
        lines = LayOut(*ctx.fonts, *fill, chars, int(Width() * px), wrap);
      }
    }
  }
  // A thin outline is kept to at least one pixel: 0.2 units at scale 1.5 would round to 0.
  const int outlinePx = outlineWidth > 0.0f ? std::max(1, int(std::lround(outlineWidth * px))) : 0;
  FontLibrary::Font* outline = outlinePx > 0 ? ctx.fonts->Open(FontFamily(), sizePx, outlinePx) : nullptr;

  const float lineHeight = float(ctx.fonts->LineHeight(*fill)) + lineSpacing * px;
  const float total = lineHeight * float(lines.size());
  float top = 0.0f;
  if (valign == VerticalAlign::Middle) top = (Height() * px - total) * 0.5f;
  if (valign == VerticalAlign::Bottom) top = Height() * px - total;

  // Both passes advance by the fill font's metrics, so each outline glyph stays aligned with its
  // fill. The offset moves the outline up and left by its own thickness.
  auto paintPass = [&](FontLibrary::Font& font, const Color& c, float offset) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TextLine& line = lines[i];
      float x = 0.0f;
      if (align == TextAlign::Center) x = (Width() * px - float(line.width)) * 0.5f;
      if (align == TextAlign::Right) x = Width() * px - float(line.width);
      const float y = top + lineHeight * float(i);
      for (char32_t ch : line.chars) {
        const Glyph& metrics = ctx.fonts->GetGlyph(*fill, ch);
        const Glyph& g = ctx.fonts->GetGlyph(font, ch);
        if (g.width > 0) {
          const float gx = (x - offset) / px, gy = (y - offset) / px;
          const float gw = float(g.width) / px, gh = float(g.height) / px;
          const glm::vec2 corners[4] = {toScreen.Apply({gx, gy}), toScreen.Apply({gx + gw, gy}),
                                        toScreen.Apply({gx + gw, gy + gh}), toScreen.Apply({gx, gy + gh})};
          ctx.list.AddQuad(corners, g.uv, c, g.texture, ctx.clip);
        }
        x += float(metrics.advance);
      }
    }
  };
  // The outline goes first so that the fill is drawn over it.
  if (outline) {
    Color oc = outlineColor;
    oc.a *= alpha;
    paintPass(*outline, oc, float(outlinePx));
  }
  Color fc = color;
  fc.a *= alpha;
  paintPass(*fill, fc, 0.0f);
}

}  // namespace engine::ui
