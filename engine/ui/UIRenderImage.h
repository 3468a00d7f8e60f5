// An element that shows a render texture (what a private camera drew) over
// its rectangle, with straight-alpha blending.
#pragma once

#include "engine/ui/ElementPainting.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

class UIRenderImage : public UIElement {
 public:
  const PaintTexture& Texture() const { return texture; }
  void SetTexture(PaintTexture value) { texture = std::move(value); }
  void Paint(PaintContext& ctx, const Affine& toScreen, float alpha) override;

 private:
  PaintTexture texture;
};

// An element in whose rectangle something draws itself onto the frame when
// the UI is drawn (a 3D object wrapped into the UI).
class UIEmbeddedView : public UIElement {
 public:
  void SetDraw(EmbeddedDraw value) { draw = std::move(value); }
  bool HasDraw() const { return static_cast<bool>(draw); }
  void Paint(PaintContext& ctx, const Affine& toScreen, float alpha) override;

 private:
  EmbeddedDraw draw;
};

}  // namespace engine::ui
