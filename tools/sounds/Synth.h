// The game's sounds, synthesized: the music loop "title_bg" and the effects
// "cell_up", "bomb", "player_bomb" and "level_complete". Everything is computed from fixed
// tables and a fixed-seed noise generator, so every run gives the same
// bytes. Output is 22050 Hz mono: the music as Ogg Vorbis (it is streamed
// while it plays), the effects as 16-bit WAV (they are decoded once and
// played often).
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
// The file a sound is written to: "Music/title_bg.ogg", "Sfx/bomb.wav".
std::string FileName(const std::string& name);
// The bytes of that file for the sound's samples.
std::vector<std::uint8_t> EncodeFile(const std::string& name, const std::vector<float>& samples);

}  // namespace huebox::sounds
