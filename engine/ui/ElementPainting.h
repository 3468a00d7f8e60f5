// Painting mode of a UI element: the element and its children are drawn into
// a texture of their own (the paint texture, made by the renderer at the
// element's size in pixels), the paint listeners then process that texture
// (filters such as blurs), and the result is drawn where the element stands.
// Without a GL renderer nothing is painted and the listeners are not called.
#pragma once

#include <functional>
#include <memory>

#include "engine/ui/ElementTouchHooks.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class RenderTexture;
}

namespace engine::ui {

struct DrawList;
struct PaintContext;
class UIElement;

using PaintTexture = std::shared_ptr<engine::RenderTexture>;

struct ElementPainting {
  ListenerList<const PaintTexture&> onPaint;
  PaintTexture texture;  // kept between frames, remade when the size changes
};

// Something that draws itself onto the frame inside a screen rectangle
// (pixels, y down) while the UI is drawn.
using EmbeddedDraw = std::function<void(const Rect& screenRect)>;

// One element painted into its own texture this frame.
struct PaintLayer {
  std::uint32_t texture = 0;  // the id the owning list draws it with
  Rect bounds;                // screen pixels of the owning list
  std::shared_ptr<DrawList> content;
  std::shared_ptr<ElementPainting> painting;
};

// Paints element (already known to be in painting mode) into a new layer of
// ctx's list and draws the layer's quad in its place.
void PaintAsLayer(UIElement& element, PaintContext& ctx, const Affine& toScreen, float alpha);

}  // namespace engine::ui
