/*
 * Turns music and effect requests into calls on audio sources that all sit on one scene object.
 * BeforeStart must run first: it finds or creates those sources and fills the weak references that
 * the other methods go through. Requests by name load a clip and pass it to the clip overloads,
 * where the checks on switches and channels are made. The two fades are coroutines that hold a
 * weak channel reference of their own and look at it again after each frame. Volumes go to the
 * preferences first and then to the live sources.
 */
#include "services/audio/AudioManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/actors/SfxOutput.h"
#include "framework/assets/AssetManager.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {
namespace {

// A clip from the asset manager; a bundle that is not loaded counts as no clip.
engine::AudioClipPtr LoadClip(const std::string& assetName, const std::string& assetBundleName) {
  // With no asset manager the result is null, the same as for a failed load, so callers have one
  // case to check.
  AssetManager* assets = AssetManager::Get();
  if (!assets) return nullptr;
  try {
    return assets->LoadAsset<engine::AudioClip>(assetName, assetBundleName);
  } catch (const engine::Exception& error) {
    engine::Debug::LogWarning(fmt::format("#AudioManager::LoadClip, {0}", error.what()));
    return nullptr;
  }
}

}  // namespace

void AudioManager::BeforeStart() {
  GlobalMonoSingleton<AudioManager>::BeforeStart();
  engine::SceneObject& object = GetSceneObject();
  if (!object.GetComponent<engine::AudioListener>()) object.AddComponent<engine::AudioListener>();
  // The music source must be found before the effect channels are added. They are the same
  // component type, so a later lookup could return one of them as the music channel.
  engine::AudioSource* bgm = object.GetComponent<engine::AudioSource>();
  if (!bgm) bgm = object.AddComponent<engine::AudioSource>();
  bgm->SetPlayOnAwake(false);
  bgm->SetLoop(true);
  bgm->SetVolume(BGMVolume());
  bgmChannel = bgm;
  sfxChannels.clear();
  for (int i = 0; i < maxSfxChannel; ++i) {
    auto* channel = object.AddComponent<engine::AudioSource>();
    channel->SetLoop(false);
    channel->SetPlayOnAwake(false);
    channel->SetVolume(SfxVolume());
    sfxChannels.emplace_back(channel);
  }
  // Agents and other framework pieces play their one-shots through this service.
  SfxOutput::Install([self = engine::WeakRef<AudioManager>(this)](const engine::AudioClipPtr& clip) {
    // The installed function may outlive this component, so it holds a weak reference and does
    // nothing once the manager is gone.
    if (AudioManager* manager = self.Get()) manager->PlaySfx(clip);
  });
}

// --- switches and volumes ---

namespace {
// Kept in memory and not in the preferences, so it starts as false in each process. PlayBGM and
// FadeBGM both check it before they touch the channel.
bool musicOffForRun = false;
}

void AudioManager::SetMusicOffForRun(bool value) { musicOffForRun = value; }
bool AudioManager::MusicOffForRun() { return musicOffForRun; }

bool AudioManager::EnableBGM() const { return engine::PlayerPrefs::GetInt("bgm_enabled", 1) > 0; }

void AudioManager::SetEnableBGM(bool value) {
  // This overwrites the stored volume as well: a player's 0.4 becomes 0 when music is switched off
  // and 1 when it is switched on again.
  SetBGMVolume(value ? 1.0f : 0.0f);
  engine::PlayerPrefs::SetInt("bgm_enabled", value ? 1 : 0);
}

bool AudioManager::EnableSFX() const { return engine::PlayerPrefs::GetInt("sfx_enabled", 1) > 0; }

void AudioManager::SetEnableSFX(bool value) {
  engine::PlayerPrefs::SetInt("sfx_enabled", value ? 1 : 0);
  // The handler hears 0 while effects are off, but the stored volume stays, so switching on again
  // reports the earlier value.
  NotifySfxVolume(value ? SfxVolume() : 0.0f);
}

float AudioManager::BGMVolume() const { return engine::PlayerPrefs::GetFloat("bgm_volume", 1.0f); }

void AudioManager::SetBGMVolume(float value) {
  engine::PlayerPrefs::SetFloat("bgm_volume", value);
  if (auto* bgm = bgmChannel.Get()) bgm->SetVolume(value);
}

float AudioManager::SfxVolume() const { return engine::PlayerPrefs::GetFloat("sfx_volume", 1.0f); }

void AudioManager::SetSfxVolume(float value) {
  engine::PlayerPrefs::SetFloat("sfx_volume", value);
  NotifySfxVolume(value);
  for (const auto& channel : sfxChannels) {
    if (auto* source = channel.Get()) source->SetVolume(value);
  }
}

void AudioManager::NotifySfxVolume(float value) const {
  // Calling an empty std::function throws, so having no listener has to be checked for.
  if (SfxVolumeChangedHandler) SfxVolumeChangedHandler(value);
}

// --- music ---

void AudioManager::PlayBGM(const std::string& musicName) {
  PlayBGM(LoadClip(std::string(_BGM_Root) + musicName, kAudioBundle), true);
}

void AudioManager::PlayBGM(const engine::AudioClipPtr& clip, bool loop) {
  engine::AudioSource* bgm = bgmChannel.Get();
  if (!clip || !bgm || musicOffForRun) return;
  // Clips are compared by name, so a second clip object with the same name counts as the music
  // already set.
  if (bgm->Clip() && bgm->Clip()->Name() == clip->Name()) return;
  bgm->SetClip(clip);
  bgm->SetLoop(loop);
  bgm->Play();
}

void AudioManager::PlayBGM(const std::string& assetName, const std::string& assetBundleName) {
  auto clip = LoadClip(assetName, assetBundleName);
  // The clip overload would ignore a null clip silently; checking here lets the log name both the
  // asset and its bundle.
  if (!clip) {
    engine::Debug::LogError("Can NOT load AudioClip asset:" + assetName + " From AssetBundle:" + assetBundleName);
    return;
  }
  PlayBGM(clip, true);
}

void AudioManager::PlayBGMWithFade(const engine::AudioClipPtr& clip) { StartRoutine(FadeBGM(bgmChannel, clip)); }

void AudioManager::StopBGM() {
  if (auto* bgm = bgmChannel.Get(); bgm && bgm->IsPlaying()) bgm->Stop();
}

engine::Routine AudioManager::StopBGMWithFade(float time) { return FadeOutAndStop(bgmChannel, time); }

// Volume moves by 5 per second, so a full fade takes about 0.2 seconds each way: at 0.02 seconds a
// frame, each step is 0.1. The parameters are taken by value because a coroutine keeps its own
// copies across suspensions, where a reference could dangle.
engine::Routine AudioManager::FadeBGM(engine::WeakRef<engine::AudioSource> channel, engine::AudioClipPtr clip) {
  if (!clip || !channel || musicOffForRun) co_return;
  float v = channel->Volume();
  // A channel that is not playing has nothing to fade out, so the new clip starts at once.
  if (!channel->IsPlaying()) v = 0.0f;
  while (v > 0.0f) {
    v -= 5.0f * engine::Time::DeltaTime();
    channel->SetVolume(std::clamp(v, 0.0f, 1.0f));
    co_await engine::WaitForNextFrame{};
    // The source can be destroyed while the routine is suspended, so the reference is tested again
    // before its next use.
    if (!channel) co_return;
  }
  v = 0.0f;
  channel->SetVolume(0.0f);
  channel->SetClip(clip);
  channel->Play();
  while (v < 1.0f) {
    v += 5.0f * engine::Time::DeltaTime();
    channel->SetVolume(std::clamp(v, 0.0f, 1.0f));
    co_await engine::WaitForNextFrame{};
    if (!channel) co_return;
  }
  channel->SetVolume(1.0f);
}

engine::Routine AudioManager::FadeOutAndStop(engine::WeakRef<engine::AudioSource> channel, float time) {
  if (!channel) co_return;
  if (!channel->IsPlaying()) {
    channel->Stop();
    co_return;
  }
  // With a time of 1, frames of 0.25 and a starting volume of 1, the volume goes 0.75, 0.375,
  // 0.094, 0. A time of 0 or less skips the loop, so the division by time never sees zero.
  float remaining = time;
  while (remaining > 0.0f) {
    remaining -= engine::Time::DeltaTime();
    // Applied to what the last frame left, so the fade is steeper than linear.
    channel->SetVolume(channel->Volume() * std::max(remaining, 0.0f) / time);
    co_await engine::WaitForNextFrame{};
    if (!channel) co_return;
  }
  channel->Stop();
}

// --- effects ---

void AudioManager::PlaySfx(const std::string& soundName) {
  PlaySfx(LoadClip(std::string(_SFX_Root) + soundName, kAudioBundle));
}

void AudioManager::PlaySfx(const engine::AudioClipPtr& clip) {
  if (!EnableSFX()) return;
  for (const auto& channel : sfxChannels) {
    engine::AudioSource* source = channel.Get();
    if (!source) continue;
    if (!source->Clip() || !source->IsPlaying()) {
      source->PlayOneShot(clip);
      return;
    }
  }
}

void AudioManager::PlaySfx(int channelIndex, const engine::AudioClipPtr& clip) {
  // Valid indices are 0 to 4 once BeforeStart has filled the list.
  GeneralUtils::Assert(channelIndex >= 0 && channelIndex < static_cast<int>(sfxChannels.size()),
                       "AudioManager::PlaySfx, channel index out of range");
  PlaySfx(sfxChannels[channelIndex].Get(), clip);
}

void AudioManager::PlaySfx(engine::AudioSource* channel, const engine::AudioClipPtr& clip) {
  if (!channel || !clip || !EnableSFX()) return;
  // SfxChannel hands the sources out, so a pitch set on one earlier would otherwise colour this
  // sound.
  channel->SetPitch(1.0f);
  channel->PlayOneShot(clip);
}

bool AudioManager::IsSfxPlaying(const engine::AudioClipPtr& clip) const {
  for (const auto& channel : sfxChannels) {
    engine::AudioSource* source = channel.Get();
    if (source && source->Clip() == clip && source->IsPlaying()) return true;
  }
  return false;
}

engine::AudioSource* AudioManager::SfxChannel(int index) const {
  // Unlike the indexed PlaySfx, which asserts, a bad index here gives null.
  if (index < 0 || index >= static_cast<int>(sfxChannels.size())) return nullptr;
  return sfxChannels[index].Get();
}

}  // namespace TamberGameFramework
