#include "engine/ui/UIImage.h"

namespace engine::ui {

void UIImage::Paint(PaintContext& ctx, const Affine& toScreen, float alpha) {
  if (missing) return;
  Color c = color;
  c.a *= alpha;
  PaintPicture(ctx, toScreen, picture.get(), {0, 0, Width(), Height()}, c);
}

}  // namespace engine::ui
