// The world's audio output: voices played by audio sources, mixed by
// SDL2_mixer. When no audio device can be opened (no sound card, a server
// without audio) it falls back to a silent backend that keeps time as if the
// sounds played, so the game runs on and logs a single warning per process.
// Headless runs ask for the silent backend outright: nobody hears them, and
// mixing would only cost time. Tests run with SDL_AUDIODRIVER=dummy. Main
// thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioBackend;

using VoiceId = unsigned long long;  // 0 is no voice

enum class AudioOutput { Device, Silent };

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(AudioOutput output = DefaultOutput());
  // What systems made without an explicit output use (headless runs: silent).
  static AudioOutput DefaultOutput();
  static void SetDefaultOutput(AudioOutput output);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool IsSilent() const;
  // "SDL2_mixer" or "silent".
  std::string BackendName() const;

  // 0 when the clip cannot be played (it is then reported once).
  VoiceId Play(const AudioClipPtr& clip, bool loop, float volume);
  void Stop(VoiceId voice);
  void Pause(VoiceId voice);
  void Resume(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;
  void SetVolume(VoiceId voice, float volume);

  // The listener's master volume and pause, applied over every voice.
  float MasterVolume() const { return masterVolume; }
  void SetMasterVolume(float volume);
  bool IsPausedAll() const { return pausedAll; }
  void SetPausedAll(bool paused);

  void OnAfterUpdate() override;

 private:
  std::unique_ptr<AudioBackend> backend;
  std::map<VoiceId, float> volumes;  // each voice's own volume, before the master volume
  float masterVolume = 1.0f;
  bool pausedAll = false;
};

}  // namespace engine
