/*
 * Paints an element's picture, or a plain coloured rectangle when it has none, through
 * PaintPicture, or as a fan of triangles cut off at the fill angle when the fill amount is below
 * 1.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/DrawList.h"

namespace engine::ui {

void UIImage::Paint(PaintContext& ctx, const Affine& toScreen, float alpha) {
  if (missing) return;
  Color c = color;
  c.a *= alpha;
  if (fillAmount < 1.0f) {
    PaintRadial(ctx, toScreen, c);
    return;
  }
  PaintPicture(ctx, toScreen, picture.get(), {0, 0, Width(), Height()}, c);
}

void UIImage::PaintRadial(PaintContext& ctx, const Affine& toScreen, const Color& c) {
  if (fillAmount <= 0.0f) return;
  TextureId texture = kWhiteTexture;
  if (picture) {
    if (!picture->image || !picture->image->Valid()) return;
    texture = ctx.textures.Find(picture->url);
    if (texture == kWhiteTexture) texture = ctx.textures.Add(picture->image, picture->url);
  }
  // A fan from the centre to the box's edge, one wedge per step of the circle.
  constexpr int kSteps = 72;
  const glm::vec2 half = Size() * 0.5f;
  auto edge = [&](float angle) {  // clockwise from the top, y down
    const glm::vec2 d{std::sin(angle), -std::cos(angle)};
    // The ray stops at whichever side it meets first. With half = (50, 20) and angle 0, d is (0,
    // -1), t is 20 and the point is (50, 0).
    const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                             std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
    return half + d * t;
  };
  const float end = fillAmount * 6.2831853f;
  const glm::vec2 size = glm::max(Size(), glm::vec2(1.0f));
  for (int i = 0; i < kSteps; ++i) {
    const float a0 = float(i) * 6.2831853f / kSteps;
    if (a0 >= end) break;
    // The last wedge is cut at the fill angle: a fill of 0.26 ends at 93.6 degrees, so 18 full
    // wedges of 5 degrees are followed by one of 3.6.
    const float a1 = std::min(end, float(i + 1) * 6.2831853f / kSteps);
    const glm::vec2 local[3] = {half, edge(a0), edge(a1)};
    glm::vec2 points[3], uvs[3];
    for (int k = 0; k < 3; ++k) {
      points[k] = toScreen.Apply(local[k]);
      uvs[k] = local[k] / size;
    }
    ctx.list.AddTriangle(points, uvs, c, texture, ctx.clip);
  }
}

}  // namespace engine::ui
