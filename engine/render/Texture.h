// Textures as the renderer sees them: a picture kept on the CPU (Texture2D) or
// a GPU target a camera draws into (RenderTexture). Neither holds GL objects;
// the GL backend makes them on first use, keyed by Id(), and remakes them when
// Version() changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  FilterMode GetFilterMode() const { return filterMode; }
  void SetFilterMode(FilterMode value) {
    filterMode = value;
    ++version;
  }
  WrapMode GetWrapMode() const { return wrapMode; }
  void SetWrapMode(WrapMode value) {
    wrapMode = value;
    ++version;
  }
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  std::uint64_t Id() const { return id; }
  std::uint64_t Version() const { return version; }

 protected:
  Texture(int width, int height);
  int width;
  int height;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  std::string name;
  std::uint64_t id;
  std::uint64_t version = 0;
};

class Texture2D final : public Texture {
 public:
  // A width x height texture filled with colour; sizes below 1 become 1.
  Texture2D(int width, int height, const Color& fill = Color::White());
  explicit Texture2D(Image image);

  // The content file name + ".png" (cached by name); null with a warning.
  static std::shared_ptr<Texture2D> Load(const std::string& name);
  static std::shared_ptr<Texture2D> White();

  Color GetPixel(int x, int y) const;  // x from the left, y from the bottom
  void SetPixel(int x, int y, const Color& color);
  // Marks the pixels changed so the next draw uploads them.
  void Apply() { ++version; }
  const Image& Pixels() const { return image; }

 private:
  Image image;  // top row first, as PNG files store it
};

class RenderTexture final : public Texture {
 public:
  // depthBits 0 (colour only), 16 or 24.
  RenderTexture(int width, int height, int depthBits = 24);
  int DepthBits() const { return depthBits; }
  // Changes the size; the GPU target is remade on next use.
  void Resize(int newWidth, int newHeight);

  // Scratch targets for passes such as blurs: a released one of the same
  // size and depth is handed out again instead of making a new GPU target.
  // The free list is emptied when a world ends.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(std::shared_ptr<RenderTexture> texture);

 private:
  int depthBits;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
