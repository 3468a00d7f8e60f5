// A component that plays sounds: one clip of its own (Play, Stop, looping)
// and any number of overlapping one-shots (PlayOneShot). Its volume applies
// to both. IsPlaying is true while its clip or one of its one-shots sounds.
// The pitch is kept but not applied: the mixer plays clips at their own rate.
//
// Scene data: { "type": "AudioSource", "clip": "Audios/Music/title_bg",
//   "loop": true, "playOnAwake": false, "volume": 0.5, "mute": false }
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  const AudioClipPtr& Clip() const { return clip; }
  void SetClip(AudioClipPtr value);
  bool Loop() const { return loop; }
  void SetLoop(bool value) { loop = value; }
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }
  float Volume() const { return volume; }
  void SetVolume(float value);
  float Pitch() const { return pitch; }
  void SetPitch(float value) { pitch = value; }
  bool Mute() const { return mute; }
  void SetMute(bool value);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1.0f);
  bool IsPlaying() const;

  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Shot {
    VoiceId voice;
    float scale;
  };
  AudioSystem* System() const;
  AudioSystem* Existing() const;
  float Effective(float scale) const;
  void Prune() const;

  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = true;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool mute = false;
  VoiceId voice = 0;
  mutable std::vector<Shot> shots;
};

// The ears of the scene: its volume and pause act on every sound.
class AudioListener : public Component {
 public:
  static float Volume();
  static void SetVolume(float value);
  static bool Pause();
  static void SetPause(bool value);
};

// Makes "AudioSource" and "AudioListener" known to scene and prefab data.
void RegisterAudioComponents();

}  // namespace engine
