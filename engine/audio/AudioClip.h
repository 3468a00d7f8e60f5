// A sound as loaded from content: the encoded file (WAV, OGG, MP3, FLAC or
// OPUS, as SDL_mixer reads them) and, for WAV and Ogg Vorbis, its format and
// length. The mixer decodes it when it first plays it, so a clip can be
// loaded with no audio device at all.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  static constexpr AssetType kAssetType = AssetType::AudioClip;
  AudioClip(std::string name, std::vector<std::uint8_t> encoded, int frequency, int channels, int samples);

  // Null, with a warning naming the source, when a WAV file is malformed or
  // the bytes are empty. Other formats are checked when they are played.
  static std::shared_ptr<const AudioClip> Decode(std::string name, std::vector<std::uint8_t> bytes,
                                                 const std::string& source);

  AssetType Type() const override { return kAssetType; }
  const std::vector<std::uint8_t>& EncodedBytes() const { return encoded; }
  int Frequency() const { return frequency; }  // 0 when unknown
  int Channels() const { return channels; }
  int Samples() const { return samples; }  // sample frames; 0 when unknown
  // In seconds; 0 when the format does not tell without decoding.
  float Length() const { return frequency > 0 ? static_cast<float>(samples) / frequency : 0.0f; }

 private:
  std::vector<std::uint8_t> encoded;
  int frequency;
  int channels;
  int samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
