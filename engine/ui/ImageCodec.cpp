/*
 * Turns encoded picture bytes into a four-channel image, checking the size first and reporting
 * failures as a logged warning and a null result.
 */
#include "engine/ui/ImageCodec.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <fmt/format.h>
#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/ImageLimits.h"

namespace engine::ui {

// The size check runs before stb_image allocates pixels for the picture.
ImagePtr DecodeImage(std::span<const std::uint8_t> bytes, const std::string& what) {
  if (const std::string problem = ImageSizeProblem(bytes); !problem.empty()) {
    Debug::LogWarning(fmt::format("{} cannot be decoded: {}", what, problem));
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image return RGBA whatever the source holds, matching the layout copied
  // below.
  stbi_uc* data =
      bytes.empty() ? nullptr : stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    Debug::LogWarning(fmt::format("{} cannot be decoded: {}", what, bytes.empty() ? "no data" : stbi_failure_reason()));
    return nullptr;
  }
  auto image = std::make_shared<Image>(Image::Blank(w, h));
  std::memcpy(image->pixels.data(), data, image->pixels.size());
  stbi_image_free(data);
  return image;
}

ImagePtr LoadImageFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives null without a warning, unlike one that fails to decode.
  if (!in) return nullptr;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes, path.string());
}

}  // namespace engine::ui
