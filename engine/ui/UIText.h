// A text field: UTF-8 text drawn with SDL2_ttf in a colour, size, horizontal
// and vertical alignment, an optional outline, and word wrap inside its width
// (Chinese wraps between any two characters). A field that shrinks to fit
// draws a text too long for its box at a smaller size, so that every line
// fits inside the box less its fit inset on each side.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/UIElement.h"

namespace engine::ui {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class UIText : public UIElement {
 public:
  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  // Empty means the default font of UIConfig.
  const std::string& Font() const { return font; }
  void SetFont(std::string family) { font = std::move(family); }
  float FontSize() const { return fontSize; }
  void SetFontSize(float value) { fontSize = value; }
  void SetColor(const Color& value) override { color = value; }
  Color GetColor() const override { return color; }
  TextAlign Align() const { return align; }
  void SetAlign(TextAlign value) { align = value; }
  VerticalAlign VAlign() const { return valign; }
  void SetVAlign(VerticalAlign value) { valign = value; }
  float OutlineWidth() const { return outlineWidth; }
  Color OutlineColor() const { return outlineColor; }
  void SetOutline(float width, const Color& c) {
    outlineWidth = width;
    outlineColor = c;
  }
  bool Wrap() const { return wrap; }
  void SetWrap(bool value) { wrap = value; }
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float value) { lineSpacing = value; }
  bool ShrinkToFit() const { return shrinkToFit; }
  // inset: the margin kept free on each side of the box (a round disc's corners).
  void SetShrinkToFit(bool value, float inset = 0.0f) {
    shrinkToFit = value;
    fitInset = inset;
  }
  float FitInset() const { return fitInset; }

  const std::string& FontFamily() const;
  void Paint(PaintContext& ctx, const Affine& toScreen, float alpha) override;

 private:
  std::string text;
  std::string font;
  float fontSize = 24.0f;
  Color color = Color::Black();
  TextAlign align = TextAlign::Left;
  VerticalAlign valign = VerticalAlign::Top;
  float outlineWidth = 0.0f;
  Color outlineColor = Color::Black();
  bool wrap = false;
  float lineSpacing = 0.0f;
  bool shrinkToFit = false;
  float fitInset = 0.0f;
};

}  // namespace engine::ui
