// A picture decoded into CPU memory: its size and its pixels as RGBA, 8 bits a
// channel, rows from the top. It knows nothing of the GPU: the renderer
// uploads it when it first draws with it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Texture2D final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::Texture;
  Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // Decodes PNG, JPEG, BMP, TGA or GIF bytes; null (with a warning naming
  // the source) when the bytes are not a picture.
  static std::shared_ptr<const Texture2D> Decode(std::string name, std::span<const std::uint8_t> bytes,
                                                 const std::string& source);

  AssetType Type() const override { return kAssetType; }
  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels; }
  // The RGBA of pixel (x, y), x from the left and y from the top.
  std::uint32_t PixelRGBA(int x, int y) const;

 private:
  int width;
  int height;
  std::vector<std::uint8_t> pixels;
};

}  // namespace engine
