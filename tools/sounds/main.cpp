// huebox-sounds: writes the game's sounds (music as Ogg Vorbis, effects as WAV).
//   huebox-sounds OUT_DIR   (the repository keeps them in assets/Audios)
// Prints each sound's length, peak and RMS level, to check them without listening.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/sounds/Synth.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: huebox-sounds OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  for (const auto& name : huebox::sounds::SoundNames()) {
    const auto samples = huebox::sounds::Render(name);
    double peak = 0.0, energy = 0.0;
    for (float s : samples) {
      peak = std::fmax(peak, std::fabs(s));
      energy += static_cast<double>(s) * s;
    }
    const auto file = root / huebox::sounds::FileName(name);
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = huebox::sounds::EncodeFile(name, samples);
    if (bytes.empty()) {
      std::fprintf(stderr, "huebox-sounds: cannot encode %s\n", name.c_str());
      return 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "huebox-sounds: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%-16s %6.2f s  peak %5.1f dBFS  rms %5.1f dBFS  %zu bytes\n", name.c_str(),
                samples.size() / static_cast<double>(huebox::sounds::kSampleRate), 20 * std::log10(peak),
                10 * std::log10(energy / samples.size()), bytes.size());
  }
  return 0;
}
