// A plain picture element with a tint colour. Without a picture it paints a
// rectangle in its colour (dimming layers, bars).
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

  void Paint(PaintContext& ctx, const Affine& toScreen, float alpha) override;

 private:
  PicturePtr picture;
  Color color = Color::White();
  bool missing = false;
};

}  // namespace engine::ui
