// The format and length of an Ogg Vorbis file, read from its pages without
// decoding: the rate and channels from the stream's first packet, the length
// from the last page's granule position (the stream's sample count).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct OggVorbisInfo {
  int frequency = 0;
  int channels = 0;
  std::int64_t samples = 0;  // sample frames; 0 when the last page does not tell
};

// Nothing when the bytes do not start an Ogg Vorbis stream.
std::optional<OggVorbisInfo> ReadOggVorbisInfo(std::span<const std::uint8_t> bytes);

}  // namespace engine
