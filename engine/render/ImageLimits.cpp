#include "engine/render/ImageLimits.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>
#include <stb/stb_image.h>

namespace engine {

namespace {

// The decoder sizes its buffer from a PNG chunk's declared length before it
// reads the chunk: a chunk that claims more bytes than the file has is refused.
std::string PngChunkProblem(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return {};
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint64_t length = std::uint64_t(bytes[at]) << 24 | std::uint64_t(bytes[at + 1]) << 16 |
                                 std::uint64_t(bytes[at + 2]) << 8 | std::uint64_t(bytes[at + 3]);
    if (length > bytes.size() - at - 8) {
      std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
      for (char& c : type) c = c >= 0x20 && c < 0x7F ? c : '?';
      return fmt::format("its '{}' chunk is larger than the file", type);
    }
    at += 12 + std::size_t(length);  // length, type, data, CRC
  }
  return {};
}

}  // namespace

std::string ImageSizeProblem(std::span<const std::uint8_t> bytes) {
  if (std::string problem = PngChunkProblem(bytes); !problem.empty()) return problem;
  int w = 0, h = 0, channels = 0;
  if (bytes.empty() || bytes.size() > std::size_t(INT_MAX) ||
      !stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) {
    return {};
  }
  if (w > kMaxImageSide || h > kMaxImageSide || static_cast<long long>(w) * h > kMaxImagePixels) {
    return fmt::format("its declared size {} x {} is past the limit of {} pixels a side and {} pixels in all", w, h,
                       kMaxImageSide, kMaxImagePixels);
  }
  return {};
}

}  // namespace engine
