/*
 * Turns a picture or a plain colour into textured quads on the context's draw list, transforming
 * each corner to the screen and passing on the current clip. Pictures enter the texture store when
 * first painted and are found by address afterwards.
 */
#include "engine/ui/Picture.h"

#include <algorithm>

#include "engine/ui/DrawList.h"

namespace engine::ui {
namespace {

void Quad(PaintContext& ctx, const Affine& toScreen, const Rect& r, const Rect& uv, const Color& color,
          TextureId texture) {
  // Drops empty pieces, such as the slices of a zero-width border.
  if (r.width <= 0 || r.height <= 0) return;
  const glm::vec2 corners[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.x + r.width, r.y}),
                                toScreen.Apply({r.x + r.width, r.y + r.height}), toScreen.Apply({r.x, r.y + r.height})};
  ctx.list.AddQuad(corners, uv, color, texture, ctx.clip);
}

}  // namespace

void PaintPicture(PaintContext& ctx, const Affine& toScreen, const Picture* picture, const Rect& area,
                  const Color& color) {
  if (!picture) {
    Quad(ctx, toScreen, area, {0, 0, 1, 1}, color, kWhiteTexture);
    return;
  }
  if (!picture->image || !picture->image->Valid()) return;
  TextureId texture = ctx.textures.Find(picture->url);
  // The white id here means the address is not in the store yet.
  if (texture == kWhiteTexture) texture = ctx.textures.Add(picture->image, picture->url);
  const float iw = float(picture->image->width), ih = float(picture->image->height);
  if (!picture->slice) {
    Quad(ctx, toScreen, area, {0, 0, 1, 1}, color, texture);
    return;
  }
  // Nine-slice: the borders keep their size (shrunk evenly when the area is smaller).
  glm::vec4 s = *picture->slice;  // left, top, right, bottom in pixels
  // With borders of 10 and 10 in an area 10 wide, the scale is 0.5: each border gets 5 and the
  // middle column vanishes. The inner maximum avoids dividing by zero when there are no borders.
  const float kx = std::min(1.0f, area.width / std::max(1.0f, s.x + s.z));
  const float ky = std::min(1.0f, area.height / std::max(1.0f, s.y + s.w));
  const float dl = s.x * kx, dr = s.z * kx, dt = s.y * ky, db = s.w * ky;
  const float xs[4] = {area.x, area.x + dl, area.x + area.width - dr, area.x + area.width};
  const float ys[4] = {area.y, area.y + dt, area.y + area.height - db, area.y + area.height};
  // Texture coordinates use the unshrunk borders, so a shrunk border still shows its whole strip.
  const float us[4] = {0, s.x / iw, 1 - s.z / iw, 1};
  const float vs[4] = {0, s.y / ih, 1 - s.w / ih, 1};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Quad(ctx, toScreen, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
           {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, color, texture);
    }
  }
}

}  // namespace engine::ui
