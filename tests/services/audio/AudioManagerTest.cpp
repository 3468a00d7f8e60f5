// The audio service: switches and volumes in the preferences, the music
// channel, busy effect channels and the fades.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/audio/AudioManager.h"
#include "tests/framework/assets/BundleTestEnv.h"

namespace {

using namespace TamberGameFramework;
using engine::PlayerPrefs;

// HUEBOX_ASSETS wins when it is set and not empty. An empty value counts as unset, and the
// directory compiled in as HUEBOX_SOURCE_ASSETS_DIR is used instead.
std::filesystem::path GameAssets() {
  const char* env = std::getenv("HUEBOX_ASSETS");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path(HUEBOX_SOURCE_ASSETS_DIR);
}

// The environment is a member, so it exists before the constructor body clears the preferences and
// is still there when the destructor clears them again. No stored switch or volume passes from one
// test to the next.
class AudioManagerTest : public testing::Test {
 protected:
  AudioManagerTest() { PlayerPrefs::DeleteAll(); }
  ~AudioManagerTest() override { PlayerPrefs::DeleteAll(); }
  // The service is fetched on demand and not in the constructor, so a test can store preferences
  // before its first call here and have the channels set up from them.
  AudioManager& Audio() { return *AudioManager::Get(); }
  engine::AudioClipPtr Clip(const std::string& path) { return engine::Resources::Load<engine::AudioClip>(path); }

  asset_test::BundleTestEnv env{GameAssets(), false};
};

TEST_F(AudioManagerTest, SetUpMakesOneMusicAndFiveEffectChannels) {
  // Both volumes have to be stored before the first Audio() call, since the channels are expected
  // to start with them: 0.25 for music, 0.5 for each effect channel.
  PlayerPrefs::SetFloat("bgm_volume", 0.25f);
  PlayerPrefs::SetFloat("sfx_volume", 0.5f);
  AudioManager& audio = Audio();
  engine::SceneObject& object = audio.GetSceneObject();
  EXPECT_TRUE(object.GetComponent<engine::AudioListener>());
  EXPECT_EQ(object.GetComponents<engine::AudioSource>().size(), 6u);
  ASSERT_TRUE(audio.BgmChannel());
  EXPECT_TRUE(audio.BgmChannel()->Loop());
  EXPECT_FALSE(audio.BgmChannel()->PlayOnAwake());
  EXPECT_FLOAT_EQ(audio.BgmChannel()->Volume(), 0.25f);
  for (int i = 0; i < AudioManager::maxSfxChannel; ++i) {
    ASSERT_TRUE(audio.SfxChannel(i));
    EXPECT_FALSE(audio.SfxChannel(i)->Loop());
    EXPECT_FLOAT_EQ(audio.SfxChannel(i)->Volume(), 0.5f);
  }
  // Valid indices run from 0 to 4. Asking for a channel past the end gives null, whereas playing a
  // clip on index 5 throws.
  EXPECT_FALSE(audio.SfxChannel(5));
}

TEST_F(AudioManagerTest, SwitchesAndVolumesLiveInThePreferences) {
  AudioManager& audio = Audio();
  EXPECT_TRUE(audio.EnableBGM());
  EXPECT_TRUE(audio.EnableSFX());
  EXPECT_FLOAT_EQ(audio.BGMVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.SfxVolume(), 1.0f);

  // Switching music off and on restores volume 1, whatever was stored before.
  audio.SetBGMVolume(0.3f);
  // Switching off stores volume 0 over the 0.3, so the old music volume is lost and switching on
  // can only go back to 1.
  audio.SetEnableBGM(false);
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("bgm_enabled", -1), 0);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("bgm_volume", -1), 0.0f);
  EXPECT_FLOAT_EQ(audio.BgmChannel()->Volume(), 0.0f);
  audio.SetEnableBGM(true);
  EXPECT_EQ(PlayerPrefs::GetInt("bgm_enabled", -1), 1);
  EXPECT_FLOAT_EQ(audio.BGMVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.BgmChannel()->Volume(), 1.0f);

  // Read afresh on every access: a value written behind the service's back shows.
  PlayerPrefs::SetInt("sfx_enabled", 0);
  EXPECT_FALSE(audio.EnableSFX());

  std::vector<float> told;
  // The handler hears every change: 0.4 from the setter, 0 on switching off, 0.4 on switching on.
  // Unlike music, effects get their earlier volume back. The first report comes although the
  // switch was stored as 0 just above.
  audio.SfxVolumeChangedHandler = [&](float v) { told.push_back(v); };
  audio.SetSfxVolume(0.4f);
  audio.SetEnableSFX(false);
  audio.SetEnableSFX(true);
  EXPECT_EQ(told, (std::vector<float>{0.4f, 0.0f, 0.4f}));
  EXPECT_FLOAT_EQ(audio.SfxChannel(0)->Volume(), 0.4f);
  EXPECT_EQ(PlayerPrefs::GetInt("sfx_enabled", -1), 1);
}

TEST_F(AudioManagerTest, StoredZeroMusicVolumeStaysUntilSwitched) {
  // As after a run that ended while an interstitial had the music at 0.
  PlayerPrefs::SetInt("bgm_enabled", 1);
  // The switch says on while the volume is 0, and both are stored before the service is first
  // fetched, so it has to start from this mismatch without repairing it.
  PlayerPrefs::SetFloat("bgm_volume", 0.0f);
  AudioManager& audio = Audio();
  audio.PlayBGM("title_bg");
  // Playing and audible are separate: the track runs at volume 0.
  EXPECT_TRUE(audio.BgmChannel()->IsPlaying());
  EXPECT_FLOAT_EQ(audio.BgmChannel()->Volume(), 0.0f);
  // The switch is already on, yet setting it again still puts the volume back to 1.
  audio.SetEnableBGM(true);
  EXPECT_FLOAT_EQ(audio.BgmChannel()->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, TheSameMusicIsNotRestarted) {
  AudioManager& audio = Audio();
  testing_support::LogCapture log;
  audio.PlayBGM("title_bg");
  ASSERT_TRUE(audio.BgmChannel()->Clip());
  EXPECT_EQ(audio.BgmChannel()->Clip()->Name(), "title_bg");
  EXPECT_TRUE(audio.BgmChannel()->Loop());
  auto* system = env.world.world().GetSystem<engine::AudioSystem>();
  ASSERT_TRUE(system);
  audio.BgmChannel()->Pause();  // a restart would play it again
  audio.PlayBGM("title_bg");
  // The same clip passed directly is ignored as a whole, including its loop argument: the channel
  // keeps looping although false is passed.
  audio.PlayBGM(Clip("Audios/Music/title_bg"), false);
  EXPECT_FALSE(audio.BgmChannel()->IsPlaying()) << "not restarted";
  EXPECT_TRUE(audio.BgmChannel()->Loop());
  // A null clip is ignored too and leaves the current track in place.
  audio.PlayBGM(nullptr, true);
  EXPECT_EQ(audio.BgmChannel()->Clip()->Name(), "title_bg");

  // A different clip replaces the track, starts the paused channel and brings its own loop setting
  // with it.
  audio.PlayBGM(Clip("Audios/Sfx/bomb"), false);
  EXPECT_TRUE(audio.BgmChannel()->IsPlaying());
  EXPECT_EQ(audio.BgmChannel()->Clip()->Name(), "bomb");
  EXPECT_FALSE(audio.BgmChannel()->Loop());
  audio.StopBGM();
  EXPECT_FALSE(audio.BgmChannel()->IsPlaying());
}

TEST_F(AudioManagerTest, MissingMusicLogsTheErrorAndKeepsTheTrack) {
  AudioManager& audio = Audio();
  audio.PlayBGM("title_bg");
  testing_support::LogCapture log;
  // A failed load must not touch the music channel: the error is logged and the clip set before
  // stays.
  audio.PlayBGM("Audios/Music/none", "audios.assetbundle");
  EXPECT_TRUE(log.Contains("Can NOT load AudioClip asset:Audios/Music/none From AssetBundle:audios.assetbundle"));
  EXPECT_EQ(audio.BgmChannel()->Clip()->Name(), "title_bg");
  // From bundles, an unloaded bundle is no clip rather than a failure of the caller.
  env.UseBundles();
  testing_support::LogCapture again;
  // This path could be loaded a moment ago. Now its bundle would have to be loaded first, so both
  // the bundle's message and the service's own are expected.
  audio.PlayBGM("Audios/Music/title_bg", "audios.assetbundle");
  EXPECT_TRUE(again.Contains("is not loaded"));
  EXPECT_TRUE(again.Contains("Can NOT load AudioClip asset:"));
  // Nothing is checked afterwards; the call only has to return without throwing while the bundle
  // is not loaded.
  audio.PlaySfx("bomb");
}

TEST_F(AudioManagerTest, EffectsUseTheFirstFreeChannelAndDropWhenAllAreBusy) {
  AudioManager& audio = Audio();
  auto bomb = Clip("Audios/Sfx/bomb");
  auto music = Clip("Audios/Music/title_bg");
  // One-shots leave the channel without a clip, so the first channel takes them all.
  audio.PlaySfx("bomb");
  audio.PlaySfx("cell_up");
  EXPECT_TRUE(audio.SfxChannel(0)->IsPlaying());
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(audio.SfxChannel(i)->IsPlaying()) << i;
  // The query compares the clips that channels hold. A one-shot leaves none there, so the bomb is
  // not found even though channel 0 is playing it.
  EXPECT_FALSE(audio.IsSfxPlaying(bomb)) << "no channel holds the clip";

  // Channels that hold a playing clip are busy.
  for (int i = 0; i < 5; ++i) {
    // Stopping first ends the one-shots from above, so that only the music clip keeps each channel
    // busy.
    audio.SfxChannel(i)->Stop();
    audio.SfxChannel(i)->SetClip(music);
    audio.SfxChannel(i)->Play();
  }
  EXPECT_TRUE(audio.IsSfxPlaying(music));
  audio.PlaySfx(bomb);  // dropped
  for (int i = 0; i < 5; ++i) {
    // Taking the clip away ends the music on that channel. Had the bomb been added as a one-shot,
    // the channel would still be playing, so silence on all five shows that it was dropped.
    audio.SfxChannel(i)->SetClip(nullptr);
    EXPECT_FALSE(audio.SfxChannel(i)->IsPlaying()) << "the sixth sound went nowhere: " << i;
  }

  // A channel that is not playing is free again.
  audio.SfxChannel(3)->SetClip(music);
  // Channel 3 holds a clip but does not play it, and the others hold none. All five are free, and
  // the search from the front picks channel 0.
  audio.PlaySfx(bomb);
  EXPECT_TRUE(audio.SfxChannel(0)->IsPlaying());
}

TEST_F(AudioManagerTest, EffectsSwitchedOffPlayNothing) {
  AudioManager& audio = Audio();
  // Starting at -1 shows that the handler really ran, since switching off must report 0.
  float told = -1;
  audio.SfxVolumeChangedHandler = [&](float v) { told = v; };
  audio.SetEnableSFX(false);
  EXPECT_FLOAT_EQ(told, 0.0f);
  auto bomb = Clip("Audios/Sfx/bomb");
  // The four calls cover each way in: by name, by clip, by channel index and by channel. The
  // switch has to stop them all.
  audio.PlaySfx("bomb");
  audio.PlaySfx(bomb);
  audio.PlaySfx(2, bomb);
  audio.PlaySfx(audio.SfxChannel(4), bomb);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(audio.SfxChannel(i)->IsPlaying()) << i;

  audio.SetEnableSFX(true);
  // Playing on a chosen channel resets its pitch to 1, so a pitch left from earlier use does not
  // carry over to the next sound.
  audio.SfxChannel(2)->SetPitch(1.5f);
  audio.PlaySfx(2, bomb);
  EXPECT_TRUE(audio.SfxChannel(2)->IsPlaying());
  EXPECT_FLOAT_EQ(audio.SfxChannel(2)->Pitch(), 1.0f);
  EXPECT_THROW(audio.PlaySfx(5, bomb), engine::Exception);
  EXPECT_THROW(audio.PlaySfx(-1, bomb), engine::Exception);
}

TEST_F(AudioManagerTest, CrossFadeTakesAFifthOfASecondEachWay) {
  AudioManager& audio = Audio();
  audio.PlayBGM("title_bg");
  audio.SetBGMVolume(1.0f);
  auto bomb = Clip("Audios/Sfx/bomb");
  audio.PlayBGMWithFade(bomb);
  // 60 frames a second: 5 x dt is 1/12 a frame, so about 12 frames down and 12 up.
  int framesDown = 0;
  // The clip is swapped at the bottom of the fade, so a change of name marks the end of the way
  // down. The limit of 100 frames keeps a fade that never gets there from hanging the test.
  while (audio.BgmChannel()->Clip()->Name() == "title_bg" && framesDown < 100) {
    env.world.Step();
    ++framesDown;
  }
  EXPECT_NEAR(framesDown, 12, 2);
  // One or two steps of 1/12 give at most about 0.17, so the bound of 0.2 allows for the first
  // frames of the way up.
  EXPECT_LT(audio.BgmChannel()->Volume(), 0.2f);
  int framesUp = 0;
  while (audio.BgmChannel()->Volume() < 1.0f && framesUp < 100) {
    env.world.Step();
    ++framesUp;
  }
  EXPECT_NEAR(framesUp, 12, 2);
  EXPECT_FLOAT_EQ(audio.BgmChannel()->Volume(), 1.0f);
  EXPECT_EQ(audio.BgmChannel()->Clip(), bomb);

  // The fade ends at 1 even with a lower stored volume.
  audio.SetBGMVolume(0.2f);
  audio.PlayBGMWithFade(Clip("Audios/Music/title_bg"));
  // Sixty frames are a full second, well over the 24 or so that both halves need.
  env.world.Step(60);
  EXPECT_FLOAT_EQ(audio.BgmChannel()->Volume(), 1.0f);
  // The fade moves only the channel's volume. The stored 0.2 is left alone, so the two differ
  // afterwards.
  EXPECT_FLOAT_EQ(audio.BGMVolume(), 0.2f);
}

TEST_F(AudioManagerTest, FadeOutStopsTheMusic) {
  AudioManager& audio = Audio();
  audio.PlayBGM("title_bg");
  // StopBGMWithFade hands back a routine that the caller has to run. Any component can do so; an
  // AudioSource on a separate object serves here.
  auto* runner = engine::SceneObject::Create("Caller")->AddComponent<engine::AudioSource>();
  runner->StartRoutine(audio.StopBGMWithFade(0.5f));
  // Ten frames are about 0.17 s, a third of the half second, so the music must be quieter but
  // still playing. The 30 frames after that bring the total to about 0.67 s, past the end.
  env.world.Step(10);
  const float midway = audio.BgmChannel()->Volume();
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 0.7f) << "steeper than linear";
  EXPECT_TRUE(audio.BgmChannel()->IsPlaying());
  env.world.Step(30);
  EXPECT_FALSE(audio.BgmChannel()->IsPlaying());

  // Nothing playing: it just stops.
  runner->StartRoutine(audio.StopBGMWithFade(0.5f));
  EXPECT_FALSE(audio.BgmChannel()->IsPlaying());
}

}  // namespace
