// The game's sounds as committed: the synthesizer still makes exactly these
// bytes, and each file is a sane WAV (length, level, no clipping).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "tests/engine/assets/AssetTestUtil.h"
#include "tools/sounds/Synth.h"

namespace {

std::filesystem::path AudioFolder() {
  const char* assets = std::getenv("HUEBOX_ASSETS");
  return std::filesystem::path(assets && *assets ? assets : HUEBOX_SOURCE_ASSETS_DIR) / "Audios";
}

TEST(SoundContent, CommittedFilesAreWhatTheSynthesizerMakes) {
  for (const auto& name : huebox::sounds::SoundNames()) {
    const auto expected = huebox::sounds::EncodeWav(huebox::sounds::Render(name));
    const auto committed = asset_test::ReadBytes(AudioFolder() / (name + ".wav"));
    EXPECT_EQ(committed, std::string(expected.begin(), expected.end()))
        << name << ": run huebox-sounds assets/Audios and commit the result";
  }
}

TEST(SoundContent, WaveformsAreSane) {
  struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
  };
  for (const Expect& e : {Expect{"Music/title_bg", 30.0f, 40.0f}, Expect{"Sfx/cell_up", 0.1f, 1.0f},
                          Expect{"Sfx/bomb", 0.3f, 2.0f}, Expect{"Sfx/player_bomb", 0.5f, 3.0f},
                          Expect{"Sfx/level_complete", 0.5f, 1.5f}}) {
    const auto file = AudioFolder() / (std::string(e.name) + ".wav");
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_TRUE(SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) << e.name << ": " << SDL_GetError();
    EXPECT_EQ(spec.freq, 22050) << e.name;
    EXPECT_EQ(spec.channels, 1) << e.name;
    ASSERT_EQ(spec.format, AUDIO_S16LSB) << e.name;
    const auto* samples = reinterpret_cast<const Sint16*>(buffer);
    const std::size_t count = length / 2;
    int peak = 0, clipped = 0;
    double energy = 0;
    for (std::size_t i = 0; i < count; ++i) {
      peak = std::max(peak, std::abs(int{samples[i]}));
      clipped += std::abs(int{samples[i]}) >= 32767;
      energy += static_cast<double>(samples[i]) * samples[i];
    }
    const float seconds = count / 22050.0f;
    const double peakDb = 20 * std::log10(peak / 32768.0);
    const double rmsDb = 10 * std::log10(energy / count / (32768.0 * 32768.0));
    EXPECT_GE(seconds, e.minSeconds) << e.name;
    EXPECT_LE(seconds, e.maxSeconds) << e.name;
    EXPECT_EQ(clipped, 0) << e.name;
    EXPECT_LT(peakDb, -1.0) << e.name;
    EXPECT_GT(peakDb, -12.0) << e.name << " is too quiet";
    EXPECT_GT(rmsDb, -30.0) << e.name << " is nearly silent";
    // A loop starts and ends near silence-level jumps, so it wraps without a click.
    if (std::string(e.name) == "Music/title_bg") {
      EXPECT_LT(std::abs(samples[0] - samples[count - 1]), 2000);
    }
    SDL_FreeWAV(buffer);
  }
}

TEST(SoundContent, AssetManagerPathsFindTheSounds) {
  asset_test::ContentRootScope root(AudioFolder().parent_path());
  for (const char* name : {"AssetBundles/Audios/Music/title_bg", "AssetBundles/Audios/Sfx/cell_up",
                           "AssetBundles/Audios/Sfx/bomb", "AssetBundles/Audios/Sfx/player_bomb",
                           "AssetBundles/Audios/Sfx/level_complete"}) {
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(name)) << name;
  }
}

}  // namespace
