// Texture data, the built-in white texture and the PNG texture cache.
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Keeps pixel data and sizes on the CPU and shares textures by name or as scratch targets. Ids
// from this counter tell textures apart, while a rising version tells that one has changed. Loaded
// pictures are held weakly per world and vanish with their last user, whereas released render
// targets are held strongly in a per-world free list until someone takes them again.
std::atomic<std::uint64_t> nextTextureId{1};

// Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Texture::Texture(int width, int height) : width(std::max(1, width)), height(std::max(1, height)), id(nextTextureId++) {}

Texture2D::Texture2D(int w, int h, const Color& fill) : Texture(w, h) {
  image.width = width;
  image.height = height;
  // Four bytes per pixel, sized from the base class's clamped width and height rather than from w
  // and h.
  image.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = ToByte(fill.r);
    image.pixels[i + 1] = ToByte(fill.g);
    image.pixels[i + 2] = ToByte(fill.b);
    image.pixels[i + 3] = ToByte(fill.a);
  }
}

Texture2D::Texture2D(Image source) : Texture(source.width, source.height), image(std::move(source)) {
  if (image.Empty()) {
    image.width = image.height = 1;
    image.pixels.assign(4, 255);
  }
}

namespace {
// A texture loaded by name is shared while anyone holds it, within one world.
struct LoadedTextures final : WorldService {
  std::unordered_map<std::string, std::weak_ptr<Texture2D>> byName;
};
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& textureName) {
  auto& cache = CurrentWorldService<LoadedTextures>().byName;
  // A new name gets an empty entry here, whose lock gives null just as an expired one does, so
  // both go on to load the file.
  if (auto cached = cache[textureName].lock()) return cached;
  const auto path = ContentPath(textureName, ".png");
  if (!path) {
    Debug::LogWarning(fmt::format("Texture '{}' is not a valid content name", textureName));
    return nullptr;
  }
  auto image = LoadPng(*path);
  if (!image) {
    Debug::LogWarning(fmt::format("Texture '{}' couldn't be loaded from '{}'", textureName, path->string()));
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(std::move(*image));
  texture->SetName(textureName);
  cache[textureName] = texture;
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::White() {
  static const auto white = [] {
    auto t = std::make_shared<Texture2D>(1, 1, Color::White());
    t->SetName("White");
    return t;
  }();
  return white;
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  // Rows are stored top first while y counts from the bottom: with height 4, y 0 reads row 3.
  // Coordinates outside were clamped to the nearest edge pixel.
  const auto p = image.At(x, height - 1 - y);
  return Color::FromBytes(p.r, p.g, p.b, p.a);
}

// Unlike reading, writing outside the picture does nothing. The version stays the same, so call
// Apply after the last pixel.
void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t i = (std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4;
  image.pixels[i] = ToByte(color.r);
  image.pixels[i + 1] = ToByte(color.g);
  image.pixels[i + 2] = ToByte(color.b);
  image.pixels[i + 3] = ToByte(color.a);
}

RenderTexture::RenderTexture(int w, int h, int depth) : Texture(w, h), depthBits(depth) { wrapMode = WrapMode::Clamp; }

namespace {

struct TemporaryTextures final : WorldService {
  std::vector<std::shared_ptr<RenderTexture>> free;
};

std::vector<std::shared_ptr<RenderTexture>>& FreeTemporaries() { return CurrentWorldService<TemporaryTextures>().free; }

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int w, int h, int depth) {
  auto& free = FreeTemporaries();
  // Clamped as the constructor does, so that a request for 0 x 0 can match a stored 1 x 1 target.
  const int width = std::max(1, w), height = std::max(1, h);
  const auto it = std::find_if(free.begin(), free.end(), [&](const auto& t) {
    return t->Width() == width && t->Height() == height && t->DepthBits() == depth;
  });
  if (it == free.end()) return std::make_shared<RenderTexture>(width, height, depth);
  // Copied before the erase, which would otherwise drop the last reference. Filter, wrap mode and
  // name stay as the previous user left them.
  auto texture = *it;
  free.erase(it);
  return texture;
}

void RenderTexture::ReleaseTemporary(std::shared_ptr<RenderTexture> texture) {
  if (!texture) return;
  auto& free = FreeTemporaries();
  // A target listed twice could be handed to two users at once, so a repeated release is ignored.
  if (std::find(free.begin(), free.end(), texture) == free.end()) free.push_back(std::move(texture));
}

void RenderTexture::Resize(int newWidth, int newHeight) {
  width = std::max(1, newWidth);
  height = std::max(1, newHeight);
  // The id stays the same; the new version is what tells the backend to remake the target.
  ++version;
}

}  // namespace engine
