// Audio sources on the mixer (the dummy driver in tests) and on the silent
// backend that stands in when no device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/engine/assets/AssetTestUtil.h"
#include "tests/support/TestWorld.h"

namespace {

// Plays a short fixture clip through AudioSource components and checks when sound starts and ends,
// on the mixer and on the silent backend. Beep loads the clip under a content root that lasts only
// for the call; the returned pointer keeps the clip alive after the cache is cleared.
// NoAudioDevice has to exist before an audio system is made, because the driver name is read when
// the device opens. The last test needs no world and decodes WAV bytes built in memory.
engine::AudioClipPtr Beep() {
  asset_test::ContentRootScope root(asset_test::FixtureAssets());
  return engine::Resources::Load<engine::AudioClip>("Audios/Sfx/beep");
}

// Under a driver name SDL does not know, the device cannot open.
class NoAudioDevice {
 public:
  // The old value is copied into a string before setenv, which may invalidate the pointer getenv
  // returned.
  NoAudioDevice() {
    const char* current = std::getenv("SDL_AUDIODRIVER");
    if (current) old = current;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  }
  ~NoAudioDevice() {
    // A variable that was unset and one that was empty both leave old empty, and both end up
    // unset. Restoring matters because the environment belongs to the whole process, and other
    // tests expect a device to open.
    if (old.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", old.c_str(), 1);
    }
  }

 private:
  std::string old;
};

TEST(AudioSource, PlaysStopsAndOverlapsOneShots) {
  testing_support::TestWorld world;
  auto clip = Beep();
  ASSERT_TRUE(clip);
  auto* source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  EXPECT_FALSE(world.world().GetOrAddSystem<engine::AudioSystem>().IsSilent()) << "the dummy driver opens";
  EXPECT_FALSE(source->IsPlaying());

  source->SetClip(clip);
  // Looping keeps the 0.1 s clip from ending by itself before the check, so only Stop can silence
  // it.
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());

  // One-shots do not take the source's clip and may overlap.
  source->SetClip(nullptr);
  // With the source's own clip gone, the sound can only come from the argument, and Clip() staying
  // null shows that the argument is not stored.
  source->PlayOneShot(clip);
  source->PlayOneShot(clip, 0.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Clip(), nullptr);
  // One Stop has to end both one-shots, or IsPlaying would still be true.
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSource, PlayOnAwakeAndDestroyStopTheSound) {
  testing_support::TestWorld world;
  auto clip = Beep();
  auto* object = engine::SceneObject::Create("Speaker");
  // Inactive while it is set up, so that the source wakes only once its clip and loop flag are in
  // place.
  object->SetActive(false);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->SetClip(clip);
  source->SetLoop(true);
  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying()) << "plays on awake by default";
  object->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  object->SetActive(true);
  engine::SceneObject::Destroy(object);
  world.Step();
  // The source may be destroyed by now, so the audio system is asked instead of the old pointer.
  auto& audio = *world.world().GetSystem<engine::AudioSystem>();
  EXPECT_FALSE(audio.IsPlaying(1)) << "nothing keeps sounding after its source is gone";
}

TEST(AudioSource, SceneDataNamesTheComponents) {
  testing_support::TestWorld world;
  // Has to be in force during Instantiate, because the scene data names its clip by content path.
  asset_test::ContentRootScope root(asset_test::FixtureAssets());
  const auto prefab = std::make_shared<const engine::Prefab>("Speaker", nlohmann::json::parse(R"({
    "name": "Speaker",
    "components": [ { "type": "AudioListener" },
                    { "type": "AudioSource", "clip": "Audios/Sfx/beep", "loop": true, "volume": 0.5 } ] })"));
  engine::SceneObject* object = world.world().Instantiate(prefab);
  ASSERT_TRUE(object);
  EXPECT_TRUE(object->GetComponent<engine::AudioListener>());
  auto* source = object->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(source);
  ASSERT_TRUE(source->Clip());
  EXPECT_EQ(source->Clip()->Name(), "beep");
  EXPECT_TRUE(source->Loop());
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  EXPECT_TRUE(source->IsPlaying()) << "plays on awake";
}

TEST(AudioSource, SilentBackendKeepsTimeWithoutADevice) {
  // Declared before the world, so the driver name is in place when the audio system opens and is
  // restored only after the world is gone.
  NoAudioDevice noDevice;
  testing_support::TestWorld world;
  testing_support::LogCapture log;
  auto& audio = world.world().GetOrAddSystem<engine::AudioSystem>();
  ASSERT_TRUE(audio.IsSilent());
  // At most one and not exactly one, since the warning may already have been given earlier in the
  // same process.
  EXPECT_LE(log.Count(engine::LogType::Warning), 1) << "a single warning, and only once per run";

  auto clip = Beep();  // 0.1 s
  auto* source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  source->PlayOneShot(clip);
  EXPECT_TRUE(source->IsPlaying());
  // Three steps make 0.06 s, short of the clip's 0.1 s; the next three bring it to 0.12 s, past
  // the end.
  world.Step(3, 0.02f);
  EXPECT_TRUE(source->IsPlaying());
  world.Step(3, 0.02f);
  EXPECT_FALSE(source->IsPlaying()) << "ends after the clip's length";

  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
  // 20 steps are 0.4 s, four times the clip's length.
  world.Step(20, 0.02f);
  EXPECT_TRUE(source->IsPlaying()) << "a loop plays on";
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());

  // A second world in the same run stays silent without warning again.
  testing_support::LogCapture again;
  // Made without a world, while noDevice is still in scope, so this one cannot open a device
  // either.
  engine::AudioSystem second;
  EXPECT_TRUE(second.IsSilent());
  EXPECT_EQ(again.Count(engine::LogType::Warning), 0);
}

TEST(AudioSource, UndecodableClipIsReportedOnceAndPlaysNothing) {
  testing_support::TestWorld world;
  // Built directly and not through Decode, so that bytes which are no sound get as far as the
  // playing step.
  auto bogus = std::make_shared<const engine::AudioClip>("bogus", std::vector<std::uint8_t>{1, 2, 3, 4}, 0, 0, 0);
  auto* source = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  testing_support::LogCapture log;
  source->PlayOneShot(bogus);
  source->PlayOneShot(bogus);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

// A WAV whose chunks claim more bytes than the file has is refused before any
// buffer of that size is asked for.
TEST(AudioClip, ChunkSizesBeyondTheFileAreRefused) {
  // Builds a 16-bit mono WAV with a 44-byte header. dataSize is what the data chunk claims,
  // dataBytes the number of zero bytes that really follow.
  auto wave = [](std::uint32_t dataSize, std::size_t dataBytes) {
    std::vector<std::uint8_t> bytes;
    // Copies exactly four characters, which is why "fmt " needs its trailing space.
    auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    auto u32 = [&](std::uint32_t v) {
      // Lowest byte first, as WAV requires: 22050 is 0x5622 and goes out as 22 56 00 00.
      for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
      bytes.push_back(std::uint8_t(v));
      bytes.push_back(std::uint8_t(v >> 8));
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 + 51 - 8 = 87 = 36 + 51. It stays true to
    // the file, so only the data chunk overstates.
    u32(std::uint32_t(36 + dataBytes));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples of 2 bytes on one channel.
    u32(44100);
    u16(2);
    u16(16);
    text("data");
    u32(dataSize);
    bytes.resize(bytes.size() + dataBytes, 0);
    return bytes;
  };
  testing_support::LogCapture log;
  // 44 header bytes and 51 data bytes make 95, while the chunk claims about 3.4 GB.
  EXPECT_EQ(wave(0xCCCCCCCCu, 51).size(), 95u);
  EXPECT_FALSE(engine::AudioClip::Decode("huge", wave(0xCCCCCCCCu, 51), "huge.wav"));
  EXPECT_TRUE(log.Contains("huge.wav"));
  const auto fine = engine::AudioClip::Decode("fine", wave(50, 50), "fine.wav");
  ASSERT_TRUE(fine);
  // 50 bytes at 2 bytes per mono sample.
  EXPECT_EQ(fine->Samples(), 25);
}

}  // namespace
