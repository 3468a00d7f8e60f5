// A plain picture element with a tint colour. Without a picture it paints a
// rectangle in its colour (dimming layers, bars). A radial fill below 1 shows
// only that share of it, clockwise from the top (a countdown ring that drains).
#pragma once

#include "engine/ui/Picture.h"

namespace engine::ui {

class UIImage : public UIElement {
 public:
  const PicturePtr& GetPicture() const { return picture; }
  void SetPicture(PicturePtr value) { picture = std::move(value); }
  // True when the package named a picture it does not have.
  bool MissingPicture() const { return missing; }
  void SetMissingPicture(bool value) { missing = value; }

  void SetColor(const Color& value) override { color = value; }
  Color GetColor() const override { return color; }

  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value) { fillAmount = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

  void Paint(PaintContext& ctx, const Affine& toScreen, float alpha) override;

 private:
  void PaintRadial(PaintContext& ctx, const Affine& toScreen, const Color& c);

  PicturePtr picture;
  Color color = Color::White();
  bool missing = false;
  float fillAmount = 1.0f;
};

}  // namespace engine::ui
