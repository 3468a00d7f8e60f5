// Mono samples as an Ogg Vorbis file, the form long sounds (music) ship in.
// The stream's serial number is fixed, so the same samples and the same
// libvorbis give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace huebox::sounds {

// Quality on libvorbis's scale (-0.1 to 1.0); empty if the encoder refuses
// the rate. Samples are clamped to [-1, 1].
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int sampleRate, float quality = 0.3f);

}  // namespace huebox::sounds
