/*
 * Turns play requests into numbered voices on one backend chosen at construction: SDL2_mixer, or a
 * silent one that only counts time down. AudioSystem keeps each voice's own volume and hands the
 * backend that volume times the master volume. Voices end inside the backend, so OnAfterUpdate
 * first advances it and then forgets the volumes of voices it no longer knows.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/core/Time.h"

namespace engine {

// Stop, Pause and SetVolume must ignore a voice the backend does not hold, because AudioSystem may
// still list voices that ended since the last update.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  virtual bool Start(VoiceId voice, const AudioClipPtr& clip, bool loop, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice, bool paused) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual bool Exists(VoiceId voice) const = 0;  // playing or paused
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Update(float realDelta) = 0;
};

namespace {

// Keeps time as if the sounds played, so game logic that waits for a sound
// behaves the same without a device. A clip of unknown length lasts 1 s.
class SilentBackend final : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }
  bool Start(VoiceId voice, const AudioClipPtr& clip, bool loop, float) override {
    const float length = clip->Length() > 0.0f ? clip->Length() : 1.0f;
    voices[voice] = Voice{length, loop, false};
    return true;
  }
  void Stop(VoiceId voice) override { voices.erase(voice); }
  void Pause(VoiceId voice, bool paused) override {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = paused;
  }
  bool IsPlaying(VoiceId voice) const override {
    const auto it = voices.find(voice);
    return it != voices.end() && !it->second.paused;
  }
  bool Exists(VoiceId voice) const override { return voices.count(voice) > 0; }
  void SetVolume(VoiceId, float) override {}
  void Update(float realDelta) override {
    for (auto it = voices.begin(); it != voices.end();) {
      Voice& v = it->second;
      // Looping voices never count down and last until Stop; paused ones keep what remains. A 0.5
      // s clip updated every 0.2 s goes 0.3, 0.1, -0.1 and is erased on the third update.
      if (!v.paused && !v.loop) v.remaining -= realDelta;
      it = v.remaining <= 0.0f ? voices.erase(it) : std::next(it);
    }
  }

 private:
  struct Voice {
    float remaining;
    bool loop;
    bool paused;
  };
  std::map<VoiceId, Voice> voices;
};

class MixerBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 64;

  static Result<std::unique_ptr<AudioBackend>> Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(SDL_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      // Copied before the subsystem is shut down, since later SDL calls may overwrite the shared
      // error text.
      std::string reason = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return Fail(std::move(reason));
    }
    Mix_AllocateChannels(kChannels);
    // The private constructor is out of reach of make_unique, hence the plain new.
    return std::unique_ptr<MixerBackend>(new MixerBackend());
  }

  // Playback stops before the chunks it reads are freed, and the device closes only after that.
  ~MixerBackend() override {
    StopMusic();
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks) Mix_FreeChunk(chunk.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* Name() const override { return "SDL2_mixer"; }

  bool Start(VoiceId voice, const AudioClipPtr& clip, bool loop, float volume) override {
    // There is a single music stream. When it is taken or cannot start, a long loop falls through
    // and plays as a decoded chunk on an ordinary channel.
    if (loop && IsMusic(*clip) && !music.stream && StartMusic(voice, clip, volume)) return true;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return false;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
      Debug::LogWarning(fmt::format("Sound '{}' dropped: every mixer channel is busy", clip->Name()));
      return false;
    }
    Mix_Volume(channel, ToMixer(volume));
    // Taking over the channel cuts off its former voice. If voice 5 ended on channel 3 and voice 9
    // starts there, owner[3] is 9 and ChannelOf(5) gives -1, so a late Stop(5) cannot silence
    // voice 9.
    if (channel < kChannels) owner[channel] = voice;
    voices[voice] = Voice{channel, clip};
    return true;
  }
  void Stop(VoiceId voice) override {
    if (IsMusicVoice(voice)) return StopMusic();
    // SDL2_mixer takes channel -1 to mean all channels, so without this check stopping an ended
    // voice would halt every sound. Pause and SetVolume check for the same reason.
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
    voices.erase(voice);
  }
  void Pause(VoiceId voice, bool paused) override {
    if (IsMusicVoice(voice)) return paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    if (const int channel = ChannelOf(voice); channel >= 0) paused ? Mix_Pause(channel) : Mix_Resume(channel);
  }
  bool IsPlaying(VoiceId voice) const override {
    if (IsMusicVoice(voice)) return Mix_PlayingMusic() && !Mix_PausedMusic();
    const int channel = ChannelOf(voice);
    // Mix_Playing also counts paused channels, so the pause has to be asked for separately.
    return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
  }
  bool Exists(VoiceId voice) const override { return IsMusicVoice(voice) || ChannelOf(voice) >= 0; }
  void SetVolume(VoiceId voice, float volume) override {
    if (IsMusicVoice(voice)) return void(Mix_VolumeMusic(ToMixer(volume)));
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixer(volume));
  }
  void Update(float) override {
    if (music.stream && !Mix_PlayingMusic()) StopMusic();
    // Ended voices go first, which releases their clips, so a chunk can be freed in the same
    // update as its last voice. Paused voices stay, as their channels still count as playing.
    for (auto it = voices.begin(); it != voices.end();) {
      it = ChannelOf(it->first) < 0 || !Mix_Playing(it->second.channel) ? voices.erase(it) : std::next(it);
    }
    // A chunk goes once its clip is gone and no voice plays it.
    std::set<const AudioClip*> inUse;
    for (const auto& [id, v] : voices) inUse.insert(v.clip.get());
    for (auto it = chunks.begin(); it != chunks.end();) {
      if (it->second.clip.expired() && !inUse.count(it->first)) {
        Mix_FreeChunk(it->second.chunk);
        it = chunks.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  // Holds the clip strongly, so it outlives its last outside user while the voice sounds.
  struct Voice {
    int channel;
    AudioClipPtr clip;
  };
  // The weak reference lets the cache notice that a clip is gone without keeping it alive.
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk;
  };
  // Long loops (the background music) are decoded as they play, one at a
  // time, instead of being held decoded whole: a minute of music is about
  // 10 MB of samples at the mixer's rate.
  struct Music {
    VoiceId voice = 0;
    Mix_Music* stream = nullptr;
    AudioClipPtr clip;  // the stream reads its encoded bytes
  };
  static constexpr float kStreamFromSeconds = 10.0f;
  static constexpr std::size_t kStreamFromBytes = 512 * 1024;  // when the format does not tell the length

  MixerBackend() { owner.fill(0); }

  // A known length decides alone: 12 s is streamed, 3 s is not, whatever the size. Only with an
  // unknown length do the bytes count, so 600 KB is streamed.
  static bool IsMusic(const AudioClip& clip) {
    return clip.Length() > 0.0f ? clip.Length() >= kStreamFromSeconds : clip.EncodedBytes().size() >= kStreamFromBytes;
  }
  bool IsMusicVoice(VoiceId voice) const { return music.stream && voice == music.voice; }
  // Sets music only once playback has begun; on failure it stays empty and Start can fall back to
  // a chunk.
  bool StartMusic(VoiceId voice, const AudioClipPtr& clip, float volume) {
    const auto& bytes = clip->EncodedBytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* stream = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;  // the stream closes rw
    if (!stream) return false;
    if (Mix_PlayMusic(stream, -1) != 0) {
      Mix_FreeMusic(stream);
      return false;
    }
    Mix_VolumeMusic(ToMixer(volume));
    music = Music{voice, stream, clip};
    return true;
  }
  // The clip is released last, because the stream reads its bytes until it is freed.
  void StopMusic() {
    if (!music.stream) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music.stream);
    music = Music{};
  }

  // Maps 0..1 to 0..128, so 0.3 becomes 38. The clamp also matters for negative values, which
  // SDL2_mixer takes as a query and not as a volume to set.
  static int ToMixer(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }
  // -1 once the voice's channel has gone to another voice.
  int ChannelOf(VoiceId voice) const {
    const auto it = voices.find(voice);
    if (it == voices.end()) return -1;
    const int channel = it->second.channel;
    return channel >= 0 && channel < kChannels && owner[channel] == voice ? channel : -1;
  }
  // Decodes a clip on first use and then reuses the chunk. A clip that failed is remembered, so it
  // is neither decoded nor reported again.
  Mix_Chunk* ChunkOf(const AudioClipPtr& clip) {
    if (auto it = chunks.find(clip.get()); it != chunks.end() && !it->second.clip.expired()) return it->second.chunk;
    if (failed.count(clip.get())) return nullptr;
    const auto& bytes = clip->EncodedBytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: this mixer version leaks the stream when it does not know the format.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
      Debug::LogWarning(fmt::format("Audio clip '{}' cannot be decoded: {}", clip->Name(), Mix_GetError()));
      failed.insert(clip.get());
      return nullptr;
    }
    // An entry found here belongs to a dead clip whose address the new one has reused; its chunk
    // is freed before the entry is overwritten.
    if (auto it = chunks.find(clip.get()); it != chunks.end()) Mix_FreeChunk(it->second.chunk);
    chunks[clip.get()] = Chunk{clip, chunk};
    return chunk;
  }

  std::map<VoiceId, Voice> voices;
  // Which voice last took each channel; 0 means none yet, as voice numbers start at 1.
  std::array<VoiceId, kChannels> owner{};
  std::map<const AudioClip*, Chunk> chunks;
  std::set<const AudioClip*> failed;
  Music music;
};

AudioOutput defaultOutput = AudioOutput::Device;

// The counter is shared by all systems in the process, so a number from one never names a voice in
// another.
VoiceId NextVoiceId() {
  static VoiceId next = 0;
  return ++next;
}

}  // namespace

AudioOutput AudioSystem::DefaultOutput() { return defaultOutput; }

void AudioSystem::SetDefaultOutput(AudioOutput output) { defaultOutput = output; }

AudioSystem::AudioSystem(AudioOutput output) {
  if (output == AudioOutput::Silent) {
    backend = std::make_unique<SilentBackend>();
    return;
  }
  auto mixer = MixerBackend::Open();
  if (mixer) {
    backend = std::move(*mixer);
    return;
  }
  static bool warned = false;
  if (!warned) {
    warned = true;
    Debug::LogWarning(
        fmt::format("No audio device could be opened ({}); the game runs on without sound", mixer.error()));
  }
  backend = std::make_unique<SilentBackend>();
}

// Defined here because the header only declares AudioBackend, and deleting it needs the full type.
AudioSystem::~AudioSystem() = default;

// Compared as a string, since comparing two char pointers would compare addresses.
bool AudioSystem::IsSilent() const { return std::string(backend->Name()) == "silent"; }
std::string AudioSystem::BackendName() const { return backend->Name(); }

VoiceId AudioSystem::Play(const AudioClipPtr& clip, bool loop, float volume) {
  if (!clip) return 0;
  const VoiceId voice = NextVoiceId();
  if (!backend->Start(voice, clip, loop, volume * masterVolume)) return 0;
  // A voice started during the global pause is held at once and sounds when SetPausedAll(false)
  // resumes the listed voices.
  if (pausedAll) backend->Pause(voice, true);
  volumes[voice] = volume;
  return voice;
}

void AudioSystem::Stop(VoiceId voice) {
  // The entry in volumes stays until the next OnAfterUpdate finds the voice gone.
  if (voice) backend->Stop(voice);
}
void AudioSystem::Pause(VoiceId voice) {
  if (voice) backend->Pause(voice, true);
}
void AudioSystem::Resume(VoiceId voice) {
  if (voice && !pausedAll) backend->Pause(voice, false);
}
bool AudioSystem::IsPlaying(VoiceId voice) const { return voice && backend->IsPlaying(voice); }
void AudioSystem::SetVolume(VoiceId voice, float volume) {
  if (!voice || !backend->Exists(voice)) return;
  volumes[voice] = volume;
  backend->SetVolume(voice, volume * masterVolume);
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume = std::clamp(volume, 0.0f, 1.0f);
  // Own volumes are stored unscaled, so nothing is lost at a low master: 0.5 under a master of 0.5
  // plays at 0.25, and returns to 0.5 when the master goes back to 1.
  for (const auto& [voice, own] : volumes) backend->SetVolume(voice, own * masterVolume);
}

void AudioSystem::SetPausedAll(bool paused) {
  pausedAll = paused;
  for (const auto& [voice, own] : volumes) backend->Pause(voice, paused);
}

void AudioSystem::OnAfterUpdate() {
  // Real time is used, so silent voices also run out while game time stands still.
  backend->Update(Time::UnscaledDeltaTime());
  for (auto it = volumes.begin(); it != volumes.end();) {
    it = backend->Exists(it->first) ? std::next(it) : volumes.erase(it);
  }
}

}  // namespace engine
