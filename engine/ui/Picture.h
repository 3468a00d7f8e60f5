// A picture of a package: its image, its "ui://Package/name" address, and the
// optional nine-slice borders (left, top, right, bottom, in pixels) that keep
// rounded corners sharp when it is stretched.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/UIElement.h"

namespace engine::ui {

struct Picture {
  std::string url;
  std::string name;
  ImagePtr image;
  std::optional<glm::vec4> slice;
};
using PicturePtr = std::shared_ptr<const Picture>;

// Paints a picture (or, with no picture, a plain rectangle) stretched over
// the given rectangle of the element's space.
void PaintPicture(PaintContext& ctx, const Affine& toScreen, const Picture* picture, const Rect& area,
                  const Color& color);

}  // namespace engine::ui
