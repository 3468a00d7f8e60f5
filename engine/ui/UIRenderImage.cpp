/*
 * Adds outside content to the draw list: a texture as a white quad faded by alpha, or a callback
 * that draws within the element's screen rectangle.
 */
#include "engine/ui/UIRenderImage.h"

#include "engine/ui/DrawList.h"

namespace engine::ui {

namespace {
Rect ScreenRect(const UIElement& e, const Affine& toScreen) {
  // Minimum and absolute difference keep the size positive under a flip: corners (100, 50) and
  // (20, 90) give 80 by 40 at (20, 50).
  const glm::vec2 a = toScreen.Apply({0, 0}), b = toScreen.Apply(e.Size());
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
}  // namespace

void UIRenderImage::Paint(PaintContext& ctx, const Affine& toScreen, float alpha) {
  if (!texture) return;
  const TextureId id = ctx.list.nextExternalId++;
  ctx.list.renderTextures.emplace_back(id, texture);
  const glm::vec2 quad[4] = {toScreen.Apply({0, 0}), toScreen.Apply({Width(), 0}), toScreen.Apply(Size()),
                             toScreen.Apply({0, Height()})};
  Color tint = Color::White();
  tint.a = alpha;
  // GL targets keep their first row at the bottom: the quad reads them upside down.
  ctx.list.AddQuad(quad, Rect{0, 1, 1, -1}, tint, id, ctx.clip);
}

void UIEmbeddedView::Paint(PaintContext& ctx, const Affine& toScreen, float /*alpha*/) {
  if (!draw) return;
  const Rect own = ScreenRect(*this, toScreen);
  const Rect clip = ctx.clip.Intersect(own);
  // The callback gets the element's whole rectangle even when the clip cuts part of it off.
  ctx.list.AddEmbeddedDraw([draw = draw, own](const Rect&) { draw(own); }, clip);
}

}  // namespace engine::ui
