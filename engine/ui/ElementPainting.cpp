/*
 * Redirects an element's painting into a draw list of its own and puts one textured quad in the
 * outer list, at the element's place in the paint order.
 */
#include "engine/ui/ElementPainting.h"

#include <cmath>

#include "engine/ui/DrawList.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

void PaintAsLayer(UIElement& element, PaintContext& ctx, const Affine& toScreen, float alpha) {
  const glm::vec2 corners[4] = {toScreen.Apply({0, 0}), toScreen.Apply({element.Width(), 0}),
                                toScreen.Apply(element.Size()), toScreen.Apply({0, element.Height()})};
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // Rounding outward gives whole pixels without cutting an edge: 10.3 to 20.2 becomes 10 to 21, 11
  // pixels wide.
  lo = glm::floor(lo);
  hi = glm::ceil(hi);
  const Rect bounds{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  if (bounds.width < 1.0f || bounds.height < 1.0f || ctx.clip.Intersect(bounds).Empty()) return;

  auto content = std::make_shared<DrawList>();
  content->framebufferWidth = int(bounds.width);
  content->framebufferHeight = int(bounds.height);
  content->textures = ctx.list.textures;
  PaintContext inner{*content, ctx.textures, ctx.fonts, ctx.pixelScale, Rect{0, 0, bounds.width, bounds.height}};
  // Shifting by -lo puts the layer's corner at its own origin. The alpha is spent here, so the
  // quad below is drawn in opaque white rather than fading twice.
  element.Paint(inner, Affine::Translate(-lo) * toScreen, alpha);

  const std::uint32_t id = ctx.list.nextExternalId++;
  ctx.list.layers.push_back({id, bounds, content, element.Painting()});
  const glm::vec2 quad[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  // GL targets keep their first row at the bottom: the quad reads them upside down.
  ctx.list.AddQuad(quad, Rect{0, 1, 1, -1}, Color::White(), id, ctx.clip);
}

}  // namespace engine::ui
