// The game's sounds as committed: the synthesizer still makes exactly these
// bytes, each file is a sane sound (length, level, no clipping), and the
// music's Vorbis encoding stays close to what was synthesized.
#include <gtest/gtest.h>

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/assets/AssetTestUtil.h"
#include "tests/support/TestWorld.h"
#include "tools/sounds/Synth.h"

#include <SDL_mixer.h>

namespace {

// Compares the committed sounds with fresh output of the synthesizer, measures their length and
// level, and plays the music. The measuring tests use DecodeFile, which goes through SDL or
// libvorbisfile and not the engine, so a fault in the engine's decoding cannot hide one in a file.
// The last two tests go through Resources instead, with the content root set to the parent of
// AudioFolder. Files are compared byte for byte with a new encoding, but the lossy music is
// compared with its source only by noise level.
std::filesystem::path AudioFolder() {
  const char* assets = std::getenv("HUEBOX_ASSETS");
  return std::filesystem::path(assets && *assets ? assets : HUEBOX_SOURCE_ASSETS_DIR) / "Audios";
}

// samples stays empty when a file cannot be opened or its WAV format is not the expected one, and
// that is how the tests notice a failure.
struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // [-1, 1], interleaved
};

// A committed sound decoded the way its format is: WAV by SDL, Ogg Vorbis by libvorbisfile.
Decoded DecodeFile(const std::filesystem::path& file) {
  Decoded out;
  if (file.extension() == ".ogg") {
    OggVorbis_File vf;
    // A failed open leaves nothing to release, so this return may skip ov_clear.
    if (ov_fopen(file.c_str(), &vf) != 0) return out;
    const vorbis_info* info = ov_info(&vf, -1);
    out.rate = int(info->rate);
    out.channels = info->channels;
    float** pcm = nullptr;
    int section = 0;
    long frames = 0;
    // Zero marks the end and a negative value an error; both end the loop, so a damaged stream
    // shows up as too few samples.
    while ((frames = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
      for (long i = 0; i < frames; ++i) {
        // The library returns one array per channel; taking each frame across the channels
        // interleaves them.
        for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][i]);
      }
    }
    ov_clear(&vf);
    return out;
  }
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) return out;
  // Only signed 16-bit little-endian data is converted; another format falls through with no
  // samples, and the buffer is still freed.
  if (spec.format == AUDIO_S16LSB) {
    out.rate = spec.freq;
    out.channels = spec.channels;
    const auto* samples = reinterpret_cast<const Sint16*>(buffer);
    // length is in bytes, two to a sample. Dividing by 32768 maps -32768 to -1 and 32767 to just
    // under 1.
    for (Uint32 i = 0; i < length / 2; ++i) out.samples.push_back(samples[i] / 32768.0f);
  }
  SDL_FreeWAV(buffer);
  return out;
}

TEST(SoundContent, CommittedFilesAreWhatTheSynthesizerMakes) {
  for (const auto& name : huebox::sounds::SoundNames()) {
    const auto expected = huebox::sounds::EncodeFile(name, huebox::sounds::Render(name));
    // Without this, an empty encoding would equal a missing committed file, which also reads as
    // empty, and the comparison would pass.
    ASSERT_FALSE(expected.empty()) << name;
    const auto committed = asset_test::ReadBytes(AudioFolder() / huebox::sounds::FileName(name));
    EXPECT_EQ(committed, std::string(expected.begin(), expected.end()))
        << name << ": run huebox-sounds assets/Audios and commit the result";
  }
}

TEST(SoundContent, SoundsAreSane) {
  struct Expect {
    const char* name;
    const char* file;
    float minSeconds, maxSeconds;
  };
  for (const Expect& e : {Expect{"Music/title_bg", "Music/title_bg.ogg", 30.0f, 40.0f},
                          Expect{"Sfx/cell_up", "Sfx/cell_up.wav", 0.1f, 1.0f},
                          Expect{"Sfx/bomb", "Sfx/bomb.wav", 0.3f, 2.0f},
                          Expect{"Sfx/player_bomb", "Sfx/player_bomb.wav", 0.5f, 3.0f},
                          Expect{"Sfx/level_complete", "Sfx/level_complete.wav", 0.5f, 1.5f}}) {
    EXPECT_EQ(huebox::sounds::FileName(e.name), e.file);
    const Decoded sound = DecodeFile(AudioFolder() / e.file);
    // Stops before the averages and logarithms below, which need at least one sample.
    ASSERT_FALSE(sound.samples.empty()) << e.file << " does not decode";
    EXPECT_EQ(sound.rate, 22050) << e.file;
    EXPECT_EQ(sound.channels, 1) << e.file;
    float peak = 0;
    int clipped = 0;
    double energy = 0;
    for (float s : sound.samples) {
      peak = std::max(peak, std::fabs(s));
      // The bound is the highest positive 16-bit value, so samples of 32767, -32767 and -32768 all
      // count as clipped.
      clipped += std::fabs(s) >= 32767.0f / 32768.0f;
      energy += double(s) * s;
    }
    const std::size_t count = sound.samples.size();
    // Samples equal frames only because the sound is mono, as checked above.
    const float seconds = count / 22050.0f;
    // An amplitude takes the factor 20: the limits of -1 and -12 dB are peaks of about 0.89 and
    // 0.25.
    const double peakDb = 20 * std::log10(peak);
    // The mean of squares is a power, so the factor is 10; -30 dB is an RMS level of about 0.03.
    const double rmsDb = 10 * std::log10(energy / count);
    EXPECT_GE(seconds, e.minSeconds) << e.file;
    EXPECT_LE(seconds, e.maxSeconds) << e.file;
    EXPECT_EQ(clipped, 0) << e.file;
    EXPECT_LT(peakDb, -1.0) << e.file;
    EXPECT_GT(peakDb, -12.0) << e.file << " is too quiet";
    EXPECT_GT(rmsDb, -30.0) << e.file << " is nearly silent";
    // A loop ends near where it starts, so it wraps without a click.
    if (std::string(e.name) == "Music/title_bg") {
      EXPECT_LT(std::fabs(sound.samples.front() - sound.samples.back()), 0.06f);
    }
  }
}

TEST(SoundContent, TheEncodedMusicKeepsTheSynthesizedSignal) {
  const auto synthesized = huebox::sounds::Render("Music/title_bg");
  const Decoded decoded = DecodeFile(AudioFolder() / "Music/title_bg.ogg");
  // The loop pairs samples by index, so a shorter file would be read past its end, and padding at
  // the front would shift every pair and count as noise.
  ASSERT_EQ(decoded.samples.size(), synthesized.size()) << "every sample and no padding";
  double signal = 0, noise = 0;
  for (std::size_t i = 0; i < synthesized.size(); ++i) {
    signal += double(synthesized[i]) * synthesized[i];
    const double error = double(decoded.samples[i]) - synthesized[i];
    noise += error * error;
  }
  // 15 dB means the signal carries about 32 times the power of the error.
  EXPECT_GT(10 * std::log10(signal / noise), 15.0) << "signal-to-noise ratio in dB";
}

TEST(SoundContent, AssetManagerPathsFindTheSounds) {
  asset_test::ContentRootScope root(AudioFolder().parent_path());
  // These names keep the "AssetBundles/" prefix, which Resources maps to the content folder
  // itself.
  for (const char* name : {"AssetBundles/Audios/Music/title_bg", "AssetBundles/Audios/Sfx/cell_up",
                           "AssetBundles/Audios/Sfx/bomb", "AssetBundles/Audios/Sfx/player_bomb",
                           "AssetBundles/Audios/Sfx/level_complete"}) {
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(name)) << name;
  }
}

// The music is long: it plays as a stream the mixer decodes as it goes, not
// as one decoded block on a channel.
TEST(SoundContent, TheMusicPlaysAsAStream) {
  testing_support::TestWorld world;
  asset_test::ContentRootScope root(AudioFolder().parent_path());
  const auto music = engine::Resources::Load<engine::AudioClip>("Audios/Music/title_bg");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->Frequency(), 22050);
  EXPECT_EQ(music->Channels(), 1);
  EXPECT_NEAR(music->Length(), 32.0f, 0.01f);
  // On the silent backend SDL_mixer would play nothing, and the checks of its state below would
  // mean nothing.
  ASSERT_FALSE(world.world().GetOrAddSystem<engine::AudioSystem>().IsSilent()) << "the dummy driver opens";
  auto* source = engine::SceneObject::Create("Music")->AddComponent<engine::AudioSource>();
  source->SetClip(music);
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  // SDL_mixer plays music apart from its channels, and -1 asks about all channels at once, so the
  // two calls tell a stream from a decoded block.
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 0) << "no channel holds the music decoded";
  source->Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
