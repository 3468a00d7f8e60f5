// The game's audio service: one looping music channel and five sound-effect
// channels on one scene object, with the music and sound switches and their
// volumes kept in the preferences ("bgm_enabled", "sfx_enabled",
// "bgm_volume", "sfx_volume"). The switch and volume properties read and
// write the preferences on every access; nothing is cached.
//
// Music is "Audios/Music/<name>" and effects "Audios/Sfx/<name>", both from
// the bundle "audios.assetbundle" (or local resources, as the asset manager
// decides). Switching music off keeps it playing at volume 0; switching it on
// sets volume 1. A request for the music already on the channel does not
// restart it. An effect plays as a one-shot on the first channel that holds
// no clip or is not playing, and is dropped when every channel is busy.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"
#include "framework/core/GlobalMonoSingleton.h"

namespace TamberGameFramework {

class AudioManager : public GlobalMonoSingleton<AudioManager> {
 public:
  static constexpr const char* _BGM_Root = "Audios/Music/";
  static constexpr const char* _SFX_Root = "Audios/Sfx/";
  static constexpr const char* kAudioBundle = "audios.assetbundle";
  static constexpr int maxSfxChannel = 5;

  // Told the effective sound-effect volume when it changes.
  std::function<void(float)> SfxVolumeChangedHandler;

  bool EnableBGM() const;
  void SetEnableBGM(bool value);
  // No music for this run (the command line's --no-music), whatever the
  // player's switch says; the switch itself is left as it is.
  static void SetMusicOffForRun(bool value);
  static bool MusicOffForRun();
  bool EnableSFX() const;
  void SetEnableSFX(bool value);
  float BGMVolume() const;
  void SetBGMVolume(float value);
  float SfxVolume() const;
  void SetSfxVolume(float value);

  void PlayBGM(const std::string& musicName);
  void PlayBGM(const engine::AudioClipPtr& clip, bool loop);
  void PlayBGM(const std::string& assetName, const std::string& assetBundleName);
  void PlayBGMWithFade(const engine::AudioClipPtr& clip);
  void StopBGM();
  // A routine for the caller to start: fades the music out over time seconds, then stops it.
  engine::Routine StopBGMWithFade(float time);

  void PlaySfx(const std::string& soundName);
  void PlaySfx(const engine::AudioClipPtr& clip);
  void PlaySfx(int channelIndex, const engine::AudioClipPtr& clip);
  void PlaySfx(engine::AudioSource* channel, const engine::AudioClipPtr& clip);
  bool IsSfxPlaying(const engine::AudioClipPtr& clip) const;

  engine::AudioSource* BgmChannel() const { return bgmChannel.Get(); }
  engine::AudioSource* SfxChannel(int index) const;

 protected:
  void BeforeStart() override;

 private:
  static engine::Routine FadeBGM(engine::WeakRef<engine::AudioSource> channel, engine::AudioClipPtr clip);
  static engine::Routine FadeOutAndStop(engine::WeakRef<engine::AudioSource> channel, float time);
  void NotifySfxVolume(float value) const;

  engine::WeakRef<engine::AudioSource> bgmChannel;
  std::vector<engine::WeakRef<engine::AudioSource>> sfxChannels;
};

}  // namespace TamberGameFramework
