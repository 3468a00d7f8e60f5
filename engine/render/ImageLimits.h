// A picture's header may claim any size, and a PNG chunk any length; a picture
// past these limits, or with a chunk longer than the file, is refused before
// it is decoded, so a small file cannot ask for gigabytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 4096LL * 4096;

// Why the picture's declared size is refused, or an empty text when it may be
// decoded (a header that cannot be read is left to the decoder to report).
std::string ImageSizeProblem(std::span<const std::uint8_t> bytes);

}  // namespace engine
