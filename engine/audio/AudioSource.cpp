/*
 * Plays clips through the world's AudioSystem and keeps the ids of the voices it started: one main
 * voice for Play, and a list of shots for PlayOneShot. Play and PlayOneShot add the system if the
 * world has none; stopping, pausing and asking use it only if it is there. Changes of volume or
 * mute are pushed to the main voice and to the listed shots. The listener's static functions act
 * on the current world's system as a whole.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Declared early because a static initializer below calls it ahead of its definition.
void RegisterAudioComponents();

AudioSystem* AudioSource::System() const { return &GetSceneObject().GetWorld().GetOrAddSystem<AudioSystem>(); }

// For stopping and asking: with no audio system yet, nothing plays.
AudioSystem* AudioSource::Existing() const { return GetSceneObject().GetWorld().GetSystem<AudioSystem>(); }

// Only volume is clamped, not scale: volume 0.5 with scale 0.8 gives 0.4, and with scale 2 gives
// 1.
float AudioSource::Effective(float scale) const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * scale; }

// Drops shots that have ended. Const because IsPlaying calls it. Without a system the list is
// emptied first, so the early return keeps the lambda from using a null pointer.
void AudioSource::Prune() const {
  AudioSystem* system = Existing();
  if (!system) shots.clear();
  if (shots.empty()) return;
  shots.erase(std::remove_if(shots.begin(), shots.end(), [&](const Shot& s) { return !system->IsPlaying(s.voice); }),
              shots.end());
}

void AudioSource::SetClip(AudioClipPtr value) {
  // Setting the same clip again leaves it playing.
  if (value == clip) return;
  // A new clip silences the old one, as replacing a tape stops the player.
  if (AudioSystem* system = Existing()) system->Stop(voice);
  // One-shots play on, as only the main voice is stopped.
  voice = 0;
  clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  AudioSystem* system = Existing();
  if (!system) return;
  if (voice) system->SetVolume(voice, Effective(1.0f));
  // Each shot keeps its own scale, so one started at 0.8 goes to 0.2 when volume becomes 0.25.
  for (const Shot& shot : shots) system->SetVolume(shot.voice, Effective(shot.scale));
}

void AudioSource::SetMute(bool value) {
  mute = value;
  // The volume stays the same; the call sends the new Effective level to the running voices, and
  // unmuting brings the stored volume back.
  SetVolume(volume);
}

// Starts over each time by stopping the old voice first. Without a clip, voice ends as 0, which
// stands for no voice.
void AudioSource::Play() {
  AudioSystem* system = System();
  if (voice) system->Stop(voice);
  voice = clip ? system->Play(clip, loop, Effective(1.0f)) : 0;
}

void AudioSource::Stop() {
  if (AudioSystem* system = Existing()) {
    system->Stop(voice);
    for (const Shot& shot : shots) system->Stop(shot.voice);
  }
  voice = 0;
  shots.clear();
}

void AudioSource::Pause() {
  AudioSystem* system = Existing();
  if (!system) return;
  system->Pause(voice);
  for (const Shot& shot : shots) system->Pause(shot.voice);
}

void AudioSource::UnPause() {
  AudioSystem* system = Existing();
  if (!system) return;
  system->Resume(voice);
  for (const Shot& shot : shots) system->Resume(shot.voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
  if (!shot) return;
  // Clears out ended shots first, so the list does not grow with every sound ever played.
  Prune();
  // An id of 0 means no voice was started, so nothing is recorded.
  if (const VoiceId id = System()->Play(shot, false, Effective(volumeScale))) shots.push_back(Shot{id, volumeScale});
}

// True while the main voice or at least one shot plays.
bool AudioSource::IsPlaying() const {
  AudioSystem* system = Existing();
  if (!system) return false;
  if (system->IsPlaying(voice)) return true;
  Prune();
  return !shots.empty();
}

// Keys that are absent leave the fields as they are. The fields are set directly, not through
// SetClip or SetVolume, so voices already playing are not changed. A clip that fails to load is
// left null with a warning, and the other properties are still read.
void AudioSource::Deserialize(const nlohmann::json& properties) {
  if (auto it = properties.find("clip"); it != properties.end() && it->is_string()) {
    const std::string path = it->get<std::string>();
    clip = Resources::Load<AudioClip>(path);
    if (!clip) Debug::LogWarning(fmt::format("AudioSource on '{}': no audio clip '{}'", Name(), path));
  }
  loop = properties.value("loop", loop);
  playOnAwake = properties.value("playOnAwake", playOnAwake);
  volume = std::clamp(properties.value("volume", volume), 0.0f, 1.0f);
  pitch = properties.value("pitch", pitch);
  mute = properties.value("mute", mute);
}

// With playOnAwake set, each call starts the clip from a new voice, not just the first.
void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Stop uses only an existing system, so tearing down an object never adds one to the world.
void AudioSource::OnDestroy() { Stop(); }

namespace {
// Null when there is no current world: the getters then report volume 1 and not paused, and the
// setters do nothing. With a world, even a getter adds the system.
AudioSystem* CurrentAudio() {
  World* world = World::CurrentOrNull();
  return world ? &world->GetOrAddSystem<AudioSystem>() : nullptr;
}
}  // namespace

float AudioListener::Volume() {
  AudioSystem* system = CurrentAudio();
  return system ? system->MasterVolume() : 1.0f;
}
void AudioListener::SetVolume(float value) {
  if (AudioSystem* system = CurrentAudio()) system->SetMasterVolume(value);
}
bool AudioListener::Pause() {
  AudioSystem* system = CurrentAudio();
  return system && system->IsPausedAll();
}
void AudioListener::SetPause(bool value) {
  if (AudioSystem* system = CurrentAudio()) system->SetPausedAll(value);
}

namespace {
// Scene data can name the audio components without a set-up call.
const bool kAudioComponentsRegistered = (RegisterAudioComponents(), true);
}  // namespace

// The Has checks make repeated calls harmless, since the static initializer above has already made
// one.
void RegisterAudioComponents() {
  if (!ComponentRegistry::Has("AudioSource")) ComponentRegistry::Register<AudioSource>("AudioSource");
  if (!ComponentRegistry::Has("AudioListener")) ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace engine
