// The game's sounds, synthesized: the music loop "title_bg" and the effects
// "cell_up", "bomb", "player_bomb" and "level_complete". Everything is computed from fixed
// tables and a fixed-seed noise generator, so every run gives the same
// bytes. Output is WAV, 22050 Hz, mono, 16 bit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace huebox::sounds {

constexpr int kSampleRate = 22050;

// Paths under the audio folder, without extension: "Music/title_bg", "Sfx/bomb".
const std::vector<std::string>& SoundNames();
// Samples in [-1, 1]; empty for an unknown name.
std::vector<float> Render(const std::string& name);
// A mono 16-bit WAV file of samples (clamped to [-1, 1]).
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace huebox::sounds
