/*
 * Computes each sound as float samples from sine waves and filtered noise, and packs them as file
 * bytes. Render picks a builder by name: the music loop mixes short voices into one buffer, the
 * two jingles overlap Lead notes, and the blasts are summed sample by sample. The builders don't
 * limit the sum of their voices, so Render passes each result through Normalize. EncodeFile then
 * chooses WAV or Ogg Vorbis from the name. Noise starts from fixed seeds, so the order of its
 * draws is part of the output.
 */
#include "tools/sounds/Synth.h"

#include "tools/sounds/OggVorbisEncoder.h"

#include <algorithm>
#include <cmath>

namespace huebox::sounds {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

// A fixed-seed generator, so noise is the same on every run.
class Noise {
 public:
  // The seed must not be zero: shifts and xors keep a zero state at zero, and Next would return -1
  // for ever.
  explicit Noise(std::uint32_t seed) : state(seed) {}
  double Next() {  // [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state;
};

// Equal temperament around A4: note 69 gives 440 Hz, and 12 notes more double it, so 81 gives 880
// Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a voice into a looping buffer: tails past the end wrap to the start.
void Mix(std::vector<float>& out, std::size_t start, const std::vector<double>& voice, double gain) {
  // The buffer must not be empty, because the index is taken modulo its size.
  for (std::size_t i = 0; i < voice.size(); ++i) out[(start + i) % out.size()] += static_cast<float>(voice[i] * gain);
}

// The second sine is 0.3 % sharp and beats slowly against the first, about 0.8 times a second at
// middle C. Dividing by 1.7, the sum of the three amplitudes (1 + 0.5 + 0.2), keeps the note
// within [-1, 1].
std::vector<double> PadNote(double freq, double seconds) {
  const auto n = static_cast<std::size_t>(seconds * kRate);
  std::vector<double> v(n);
  const double attack = 0.35, release = 0.45;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    double env = std::min(1.0, t / attack);
    if (t > seconds - release) env *= std::max(0.0, (seconds - t) / release);
    const double s = std::sin(2 * kPi * freq * t) + 0.5 * std::sin(2 * kPi * freq * 1.003 * t) +
                     0.2 * std::sin(2 * kPi * freq * 2.0 * t);
    v[i] = env * s / 1.7;
  }
  return v;
}

// The level decays exponentially; decay is the time in seconds to fall to 1/e. The 5 ms rise and
// the 20 ms fade at the end bring both edges to zero, which avoids clicks.
std::vector<double> Pluck(double freq, double seconds, double decay) {
  const auto n = static_cast<std::size_t>(seconds * kRate);
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    double env = std::exp(-t / decay) * std::min(1.0, t / 0.005);
    if (t > seconds - 0.02) env *= std::max(0.0, (seconds - t) / 0.02);
    v[i] = env * (std::sin(2 * kPi * freq * t) + 0.25 * std::sin(2 * kPi * freq * 2 * t));
  }
  return v;
}

std::vector<double> Lead(double freq, double seconds) {
  const auto n = static_cast<std::size_t>(seconds * kRate);
  std::vector<double> v(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double vibrato = 1.0 + 0.004 * std::sin(2 * kPi * 5.0 * t) * std::min(1.0, t / 0.2);
    // The pitch moves with the vibrato, so the phase is summed step by step; sin(2 * pi * f * t)
    // with a changing f would bend the pitch more and more as t grows.
    phase += 2 * kPi * freq * vibrato / kRate;
    double env = std::min(1.0, t / 0.015) * (0.65 + 0.35 * std::exp(-t / 0.12));
    if (t > seconds - 0.06) env *= std::max(0.0, (seconds - t) / 0.06);
    v[i] = env * (std::sin(phase) + 0.18 * std::sin(3 * phase) + 0.08 * std::sin(5 * phase));
  }
  return v;
}

// The pitch drops from 120 Hz (45 + 75) towards 45 Hz with a time constant of 40 ms, which makes
// the thump.
std::vector<double> Kick() {
  const auto n = static_cast<std::size_t>(0.25 * kRate);
  std::vector<double> v(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    phase += 2 * kPi * (45.0 + 75.0 * std::exp(-t / 0.04)) / kRate;
    v[i] = std::exp(-t / 0.07) * std::min(1.0, t / 0.002) * std::sin(phase);
  }
  return v;
}

// Takes the generator by reference, so each hit continues the noise sequence instead of repeating
// the one before.
std::vector<double> Hat(Noise& noise) {
  const auto n = static_cast<std::size_t>(0.06 * kRate);
  std::vector<double> v(n);
  double last = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double x = noise.Next();
    v[i] = std::exp(-t / 0.015) * (x - last) * 0.5;  // a first difference keeps only the hiss
    last = x;
  }
  return v;
}

std::vector<double> Snare(Noise& noise) {
  const auto n = static_cast<std::size_t>(0.18 * kRate);
  std::vector<double> v(n);
  double low = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    // A one-pole low-pass: low moves 35 % of the way to each new noise value, which dulls the
    // noise.
    low += 0.35 * (noise.Next() - low);
    v[i] = std::exp(-t / 0.05) * (0.7 * low + 0.5 * std::sin(2 * kPi * 185.0 * t) * std::exp(-t / 0.03));
  }
  return v;
}

std::vector<float> TitleBackground() {
  constexpr double kBeat = 0.5;  // 120 beats a minute
  constexpr double kBar = 4 * kBeat;
  constexpr int kBars = 16;
  std::vector<float> out(static_cast<std::size_t>(kBars * kBar * kRate), 0.0f);
  const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * kRate); };

  // I - V - vi - IV in C major: roots and chord tones (MIDI).
  const int roots[4] = {48, 43, 45, 41};
  const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
  // Melody, eight eighths a bar; 0 is a rest. Four phrases over the four chords.
  const int melody[16][8] = {
      {76, 0, 79, 0, 76, 74, 72, 0}, {74, 0, 71, 0, 74, 0, 79, 0},  {76, 0, 72, 0, 69, 0, 72, 74},
      {72, 0, 69, 0, 65, 0, 0, 0},   {72, 74, 76, 0, 79, 0, 76, 0}, {74, 0, 79, 0, 83, 0, 81, 79},
      {81, 0, 79, 0, 76, 0, 72, 0},  {77, 0, 76, 74, 72, 0, 0, 0},  {76, 0, 79, 0, 81, 0, 79, 76},
      {74, 0, 71, 74, 79, 0, 0, 0},  {72, 0, 76, 0, 81, 0, 79, 0},  {77, 76, 74, 0, 72, 0, 69, 0},
      {72, 0, 76, 0, 79, 0, 84, 0},  {83, 0, 79, 0, 74, 0, 79, 0},  {81, 0, 79, 76, 72, 0, 76, 0},
      {77, 0, 74, 0, 72, 0, 0, 0}};

  Noise noise(0x1234567u);
  const auto kick = Kick();
  for (int bar = 0; bar < kBars; ++bar) {
    const int chord = bar % 4;
    const double barStart = bar * kBar;
    // Each pad lasts 2.3 s in a 2 s bar, so its end overlaps the next chord; in the last bar Mix
    // wraps it onto the start and the loop has no gap.
    for (int tone : chords[chord]) Mix(out, at(barStart), PadNote(Midi(tone), kBar + 0.3), 0.07);
    for (int beat = 0; beat < 4; ++beat) {
      const double beatStart = barStart + beat * kBeat;
      // The fourth beat plays the fifth above the root, seven semitones up: 48 becomes 55.
      const int bassNote = beat == 3 ? roots[chord] + 7 : roots[chord];
      Mix(out, at(beatStart), Pluck(Midi(bassNote), kBeat * 0.95, 0.18), 0.22);
      if (beat == 0 || beat == 2) Mix(out, at(beatStart), kick, 0.3);
      // Snare and Hat draw from the same noise, so swapping these calls or adding one changes the
      // later hits.
      if (beat == 1 || beat == 3) Mix(out, at(beatStart), Snare(noise), 0.1);
      Mix(out, at(beatStart + kBeat / 2), Hat(noise), 0.12);
    }
    for (int slot = 0; slot < 8; ++slot) {
      const int note = melody[bar][slot];
      if (!note) continue;
      // The hold stops at three eighths: 65 in the fourth bar has three rests after it, but sounds
      // for 0.75 s.
      int length = 1;  // a note holds through the rests that follow it
      while (slot + length < 8 && melody[bar][slot + length] == 0 && length < 3) ++length;
      Mix(out, at(barStart + slot * kBeat / 2), Lead(Midi(note), length * kBeat / 2), 0.14);
    }
  }
  return out;
}

std::vector<float> CellUp() {
  std::vector<float> out(static_cast<std::size_t>(0.32 * kRate), 0.0f);
  const int notes[3] = {88, 91, 96};  // E6 G6 C7
  for (int i = 0; i < 3; ++i) {
    auto voice = Lead(Midi(notes[i]), i == 2 ? 0.18 : 0.08);
    for (std::size_t k = 0; k < voice.size() && k + i * 0.07 * kRate < out.size(); ++k) {
      out[static_cast<std::size_t>(i * 0.07 * kRate) + k] += static_cast<float>(voice[k] * 0.45);
    }
  }
  return out;
}

// A short rising fanfare for a won level: C6 E6 G6 and a held C7.
std::vector<float> LevelComplete() {
  std::vector<float> out(static_cast<std::size_t>(0.9 * kRate), 0.0f);
  const int notes[4] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) {
    auto voice = Lead(Midi(notes[i]), i == 3 ? 0.45 : 0.1);
    const auto start = static_cast<std::size_t>(i * 0.09 * kRate);
    for (std::size_t k = 0; k < voice.size() && start + k < out.size(); ++k) {
      out[start + k] += static_cast<float>(voice[k] * 0.4);
    }
  }
  return out;
}

// Sums filtered noise, a thump whose pitch glides from thumpFrom to thumpTo, and an optional tone
// gliding from sweep towards 100 Hz; a sweep of 0 leaves the tone out. noiseDecay sets both how
// fast the noise fades and how fast it gets duller.
std::vector<float> Explosion(double seconds, double noiseDecay, double thumpFrom, double thumpTo, double sweep,
                             std::uint32_t seed) {
  const auto n = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> out(n);
  Noise noise(seed);
  double low = 0.0, lower = 0.0, thumpPhase = 0.0, sweepPhase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    // Two one-pole filters whose cutoff falls as the blast dies away.
    const double cutoff = 0.05 + 0.5 * std::exp(-t / (noiseDecay * 0.6));
    low += cutoff * (noise.Next() - low);
    lower += cutoff * (low - lower);
    thumpPhase += 2 * kPi * (thumpTo + (thumpFrom - thumpTo) * std::exp(-t / 0.06)) / kRate;
    double s = 1.6 * lower * std::exp(-t / noiseDecay) + 0.6 * std::sin(thumpPhase) * std::exp(-t / 0.18);
    if (sweep > 0.0) {
      sweepPhase += 2 * kPi * (100.0 + (sweep - 100.0) * std::exp(-t / 0.15)) / kRate;
      s += 0.15 * std::sin(sweepPhase) * std::exp(-t / 0.25);
    }
    s *= std::min(1.0, t / 0.003);
    if (t > seconds - 0.05) s *= std::max(0.0, (seconds - t) / 0.05);
    out[i] = static_cast<float>(s);
  }
  return out;
}

// Scales to the given peak so every sound sits at a known level without clipping.
std::vector<float> Normalize(std::vector<float> samples, float peak) {
  float max = 0.0f;
  for (float s : samples) max = std::max(max, std::fabs(s));
  // Silence has no peak to scale to, and dividing by it would give NaN.
  if (max > 0.0f) {
    for (float& s : samples) s *= peak / max;
  }
  return samples;
}

}  // namespace

const std::vector<std::string>& SoundNames() {
  static const std::vector<std::string> names{"Music/title_bg", "Sfx/cell_up", "Sfx/bomb", "Sfx/player_bomb",
                                              "Sfx/level_complete"};
  return names;
}

// Each name in SoundNames needs a branch here, or it yields no samples.
std::vector<float> Render(const std::string& name) {
  if (name == "Music/title_bg") return Normalize(TitleBackground(), 0.7f);
  if (name == "Sfx/cell_up") return Normalize(CellUp(), 0.4f);
  if (name == "Sfx/level_complete") return Normalize(LevelComplete(), 0.5f);
  if (name == "Sfx/bomb") return Normalize(Explosion(0.7, 0.15, 110.0, 42.0, 0.0, 0xb0b0u), 0.8f);
  if (name == "Sfx/player_bomb") return Normalize(Explosion(1.3, 0.35, 90.0, 30.0, 600.0, 0x9e3779b9u), 0.85f);
  return {};
}

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
  std::vector<std::uint8_t> out;
  // Pushes the low byte first, as WAV requires, whatever the byte order of the machine.
  const auto put16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
  };
  const auto put32 = [&](std::uint32_t v) {
    put16(v & 0xffff);
    put16(v >> 16);
  };
  const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // Counts the bytes after this field: 44 header bytes less the first 8, plus the data.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: two bytes per mono sample, so 44100 at 22050 Hz.
  put32(static_cast<std::uint32_t>(sampleRate * 2));
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  for (float s : samples) {
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    put16(static_cast<std::uint16_t>(v));
  }
  return out;
}

namespace {
// FileName and EncodeFile both ask this, so the extension matches the encoding.
bool IsMusic(const std::string& name) { return name.rfind("Music/", 0) == 0; }
}  // namespace

std::string FileName(const std::string& name) { return name + (IsMusic(name) ? ".ogg" : ".wav"); }

std::vector<std::uint8_t> EncodeFile(const std::string& name, const std::vector<float>& samples) {
  return IsMusic(name) ? EncodeOggVorbis(samples, kSampleRate) : EncodeWav(samples);
}

}  // namespace huebox::sounds
