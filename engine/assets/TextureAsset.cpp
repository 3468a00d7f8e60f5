/*
 * Decodes picture bytes with stb_image into a renderer Texture2D and wraps that in an asset. Input
 * passes a length check and then ImageSizeProblem before stb_image runs, so a refused picture
 * never costs the memory for its pixels. Each failure logs a warning and gives null.
 */
#include "engine/assets/TextureAsset.h"

#include <stb_image.h>

#include <climits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/ImageLimits.h"

namespace engine {

std::shared_ptr<const TextureAsset> TextureAsset::Decode(std::string name, std::span<const std::uint8_t> bytes,
                                                         const std::string& source) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Debug::LogWarning(fmt::format("Texture {} is empty or too large", source));
    return nullptr;
  }
  if (const std::string problem = ImageSizeProblem(bytes); !problem.empty()) {
    Debug::LogWarning(fmt::format("Texture {} could not be decoded: {}", source, problem));
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    Debug::LogWarning(fmt::format("Texture {} could not be decoded: {}", source, stbi_failure_reason()));
    return nullptr;
  }
  // Frees stb's buffer on every way out, also when the copy below throws.
  std::unique_ptr<stbi_uc, void (*)(void*)> owner(data, stbi_image_free);
  Image image;
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  auto texture = std::make_shared<Texture2D>(std::move(image));
  // Must come before the return, which moves name away.
  texture->SetName(name);
  return std::make_shared<const TextureAsset>(std::move(name), std::move(texture));
}

}  // namespace engine
