/*
 * Builds the frame's triangle batches and keeps the textures they refer to. Each draw call appends
 * vertices and indices and extends the last command, or opens a new one when texture or clip
 * differs, so paint order is kept. Layers and embedded draws take ids from a separate high range,
 * which keeps them apart from the ids TextureStore hands out from 1 upward.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {
std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// The framebuffer size and the texture store pointer stay as they are; external ids start over, so
// an id from before the call must not be kept.
void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  layers.clear();
  renderTextures.clear();
  embeddedDraws.clear();
  nextExternalId = kFirstLayerTexture;
}

void DrawList::Use(TextureId texture, const Rect& clip) {
  if (commands.empty() || commands.back().texture != texture || !(commands.back().clip == clip)) {
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.clip = clip;
    cmd.firstIndex = std::uint32_t(indices.size());
    commands.push_back(cmd);
  }
}

void DrawList::AddTriangle(const glm::vec2 points[3], const glm::vec2 uvs[3], const Color& color, TextureId texture,
                           const Rect& clip) {
  // Leaving before Use keeps invisible shapes from opening an empty command and breaking up a
  // batch.
  if (color.a <= 0.0f || clip.Empty()) return;
  Use(texture, clip);
  const auto base = std::uint32_t(vertices.size());
  const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  for (int i = 0; i < 3; ++i) vertices.push_back({points[i].x, points[i].y, uvs[i].x, uvs[i].y, r, g, b, a});
  for (std::uint32_t k : {0u, 1u, 2u}) indices.push_back(base + k);
  commands.back().indexCount += 3;
}

void DrawList::AddQuad(const glm::vec2 corners[4], const Rect& uv, const Color& color, TextureId texture,
                       const Rect& clip) {
  if (color.a <= 0.0f || clip.Empty()) return;
  Use(texture, clip);
  const auto base = std::uint32_t(vertices.size());
  const glm::vec2 uvs[4] = {
      {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
  const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a});
  // Two triangles share the diagonal from corner 0 to corner 2. With base 8 the indices are 8, 9,
  // 10 and 8, 10, 11.
  for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
  commands.back().indexCount += 6;
}

void DrawList::AddEmbeddedDraw(EmbeddedDraw draw, const Rect& clip) {
  if (clip.Empty()) return;
  // The fresh id matches no other command's texture, so a quad added afterwards opens its own
  // command and stays behind this one in the order.
  const TextureId id = nextExternalId++;
  DrawCommand cmd;
  cmd.texture = id;
  cmd.clip = clip;
  cmd.firstIndex = std::uint32_t(indices.size());
  commands.push_back(cmd);
  embeddedDraws.emplace_back(id, std::move(draw));
}

TextureStore::TextureStore() {
  auto white = std::make_shared<Image>(Image::Blank(1, 1));
  std::fill(white->pixels.begin(), white->pixels.end(), std::uint8_t(255));
  // Sampled linearly like every picture: one texel reads the same either way,
  // and one sampler setting for all spares the driver a shader variant.
  entries[kWhiteTexture] = TextureEntry{white, 1, true};
}

TextureId TextureStore::Add(ImagePtr image, std::string name) {
  const TextureId id = nextId++;
  entries[id] = TextureEntry{std::move(image), 1, true};
  if (!name.empty()) names[name] = id;
  return id;
}

TextureId TextureStore::Find(const std::string& name) const {
  const auto it = names.find(name);
  return it == names.end() ? kWhiteTexture : it->second;
}

void TextureStore::Replace(TextureId id, ImagePtr image) {
  auto it = entries.find(id);
  if (it == entries.end()) return;
  it->second.image = std::move(image);
  ++it->second.revision;
  // Drops the private copy of the old image; otherwise the next Edit would return pixels that the
  // entry no longer shows.
  editable.erase(id);
}

void TextureStore::Remove(TextureId id) {
  // Untextured quads and failed Find calls rely on the white entry, so it cannot be removed.
  if (id == kWhiteTexture) return;
  entries.erase(id);
  editable.erase(id);
  std::erase_if(names, [id](const auto& kv) { return kv.second == id; });
}

const TextureEntry* TextureStore::Get(TextureId id) const {
  const auto it = entries.find(id);
  return it == entries.end() ? nullptr : &it->second;
}

Image* TextureStore::Edit(TextureId id) {
  auto it = entries.find(id);
  if (it == entries.end()) return nullptr;
  auto& own = editable[id];
  // The first edit copies the image, so whoever else holds the one given to Add sees no change.
  // Later edits write to the same copy.
  if (!own) {
    own = std::make_shared<Image>(*it->second.image);
    it->second.image = own;
  }
  ++it->second.revision;
  return own.get();
}

}  // namespace engine::ui
