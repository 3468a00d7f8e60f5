/*
 * Turns encoded picture bytes into RGBA pixels with stb_image and answers lookups of single
 * pixels. Decode gives back null with a warning on unusable input; otherwise it copies stb's
 * buffer into a vector that the texture owns. PixelRGBA reads from that vector.
 */
#include "engine/assets/Texture2D.h"

#include <stb_image.h>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

Texture2D::Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : Asset(std::move(name)), width(width), height(height), pixels(std::move(rgba)) {}

std::shared_ptr<const Texture2D> Texture2D::Decode(std::string name, std::span<const std::uint8_t> bytes,
                                                   const std::string& source) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Debug::LogWarning(fmt::format("Texture {} is empty or too large", source));
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so the size sum below can
  // count on 4 bytes a pixel.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    Debug::LogWarning(fmt::format("Texture {} could not be decoded: {}", source, stbi_failure_reason()));
    return nullptr;
  }
  std::unique_ptr<stbi_uc, void (*)(void*)> owner(data, stbi_image_free);
  std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
  return std::make_shared<const Texture2D>(std::move(name), w, h, std::move(rgba));
}

std::uint32_t Texture2D::PixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const auto* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  // Red lands in the top byte: bytes 1, 2, 3, 4 give 0x01020304.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace engine
