// What the UI stage hands to a renderer every frame: indexed triangles in
// screen pixels (x right, y down, origin at the top-left of the framebuffer),
// grouped into commands that share a texture and a clip rectangle, in paint
// order. Textures are CPU RGBA images kept in a TextureStore and named by id;
// id 0 is plain white, so untextured quads use it. A texture's revision grows
// whenever its pixels change (glyph atlases fill up as text is drawn), so a
// renderer re-uploads when the revision it has is older.
//
// Blending is straight alpha: out = src.rgb * src.a + dst.rgb * (1 - src.a),
// with the vertex colour multiplied into the texture sample.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/ElementPainting.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

using TextureId = std::uint32_t;
constexpr TextureId kWhiteTexture = 0;
// Ids from here on name the list's paint layers, not store textures.
constexpr TextureId kFirstLayerTexture = 0x80000000u;

struct UiVertex {
  float x, y;  // screen pixels
  float u, v;  // 0..1, v down
  std::uint8_t r, g, b, a;
};

struct DrawCommand {
  TextureId texture = kWhiteTexture;
  Rect clip;  // screen pixels; the whole framebuffer when nothing clips
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class TextureStore;

struct DrawList {
  int framebufferWidth = 0;
  int framebufferHeight = 0;
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawCommand> commands;
  const TextureStore* textures = nullptr;
  // Elements in painting mode, drawn into their own textures first.
  std::vector<PaintLayer> layers;
  // Render textures shown by elements, by the id their quads use.
  std::vector<std::pair<TextureId, PaintTexture>> renderTextures;
  // Points in the paint order where something draws itself straight onto the
  // frame (3D objects in the UI), by the id of their empty command.
  std::vector<std::pair<TextureId, EmbeddedDraw>> embeddedDraws;
  TextureId nextExternalId = kFirstLayerTexture;

  // An empty command that marks where an embedded draw happens.
  void AddEmbeddedDraw(EmbeddedDraw draw, const Rect& clip);

  void Clear();
  // Adds one quad given its four corners (top-left, top-right, bottom-right,
  // bottom-left) and the matching texture rectangle.
  void AddQuad(const glm::vec2 corners[4], const Rect& uv, const Color& color, TextureId texture, const Rect& clip);
  // One triangle with its own texture coordinates (radial fills).
  void AddTriangle(const glm::vec2 points[3], const glm::vec2 uvs[3], const Color& color, TextureId texture,
                   const Rect& clip);
  std::size_t QuadCount() const { return indices.size() / 6; }

 private:
  // Starts a new command unless the last one draws with the same texture and clip.
  void Use(TextureId texture, const Rect& clip);
};

struct TextureEntry {
  ImagePtr image;
  std::uint32_t revision = 1;
  bool smooth = true;  // linear filtering
};

// Textures by id; names map pictures to ids so they are registered once.
class TextureStore {
 public:
  TextureStore();
  TextureId Add(ImagePtr image, std::string name = {});
  // The id of a named texture, or kWhiteTexture when there is none.
  TextureId Find(const std::string& name) const;
  void Replace(TextureId id, ImagePtr image);
  void Remove(TextureId id);
  const TextureEntry* Get(TextureId id) const;
  // Mutable pixels of a texture the stage owns (glyph atlases); bumps the revision.
  Image* Edit(TextureId id);

 private:
  std::unordered_map<TextureId, TextureEntry> entries;
  std::unordered_map<TextureId, std::shared_ptr<Image>> editable;
  std::unordered_map<std::string, TextureId> names;
  TextureId nextId = 1;
};

// Implemented by whatever draws the UI: the engine renderer, or the stand-alone
// GL consumer of this folder.
class IUiRenderer {
 public:
  virtual ~IUiRenderer() = default;
  virtual void RenderDrawList(const DrawList& list) = 0;
};

}  // namespace engine::ui
