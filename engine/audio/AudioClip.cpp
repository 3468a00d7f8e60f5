/*
 * Builds clips that keep their encoded bytes and tell WAV from other formats by the RIFF and WAVE
 * marks. A WAV file has its chunk sizes walked and is then decoded once by SDL, just to prove it
 * readable and to learn its format and length. Other bytes are accepted as they are, with figures
 * filled in only if ReadOggVorbisInfo finds them.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/OggVorbisInfo.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::uint32_t ReadLittle32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

// The first chunk after the RIFF header that claims more bytes than the file
// has, or an empty string when every chunk fits.
std::string ChunkBeyondTheFile(const std::vector<std::uint8_t>& bytes) {
  // Skips "RIFF", the 4-byte size and "WAVE".
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint64_t size = ReadLittle32(bytes.data() + at + 4);
    // The loop condition guarantees 8 bytes after at, so the subtraction cannot wrap.
    if (size > bytes.size() - at - 8) {
      std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
      // The id goes into a log line, so bytes outside printable ASCII become '?'.
      for (char& c : id) c = c >= 0x20 && c < 0x7F ? c : '?';
      return id;
    }
    // A chunk of 5 bytes at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    at += 8 + std::size_t(size) + (size & 1);  // chunks are padded to an even length
  }
  return {};
}

}  // namespace


AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> encoded, int frequency, int channels, int samples)
    : Asset(std::move(name)), encoded(std::move(encoded)), frequency(frequency), channels(channels), samples(samples) {}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::string name, std::vector<std::uint8_t> bytes,
                                                   const std::string& source) {
  if (bytes.empty()) {
    Debug::LogWarning(fmt::format("Audio clip {} is empty", source));
    return nullptr;
  }
  const bool isWave =
      bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
  if (!isWave) {
    const auto ogg = ReadOggVorbisInfo(bytes);
    // A frame count too large for int is stored as 0, meaning unknown; frequency and channels are
    // still kept.
    const int frames = ogg && ogg->samples <= INT32_MAX ? int(ogg->samples) : 0;
    return std::make_shared<const AudioClip>(std::move(name), std::move(bytes), ogg ? ogg->frequency : 0,
                                             ogg ? ogg->channels : 0, frames);
  }

  if (const std::string chunk = ChunkBeyondTheFile(bytes); !chunk.empty()) {
    Debug::LogWarning(fmt::format("Audio clip {} is not a readable WAV file: its '{}' chunk is larger than the file",
                                  source, chunk));
    return nullptr;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL close rw itself, on failure too, so it is not closed here.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Debug::LogWarning(fmt::format("Audio clip {} is not a readable WAV file: {}", source, SDL_GetError()));
    return nullptr;
  }
  // The decoded samples are not kept; only spec and length are used below.
  SDL_FreeWAV(buffer);
  const int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  // For 16-bit stereo a frame is 2 * 2 = 4 bytes, so 400 bytes make 100 frames.
  const int frames = frameBytes > 0 ? static_cast<int>(length / static_cast<Uint32>(frameBytes)) : 0;
  // bytes may be moved only now, as SDL was reading them in place.
  return std::make_shared<const AudioClip>(std::move(name), std::move(bytes), spec.freq, spec.channels, frames);
}

}  // namespace engine
