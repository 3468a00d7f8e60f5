/*
 * Loads a clip by name from its bundle and hands it to whichever player is installed; without an
 * asset manager the call does nothing.
 */
#include "framework/actors/AudioAgent.h"

#include "engine/audio/AudioClip.h"
#include "framework/actors/SfxOutput.h"
#include "framework/assets/AssetManager.h"

namespace TamberGameFramework {

void AudioAgent::PlaySfx(const std::string& audioName, const std::string& packageName) {
  AssetManager* assets = AssetManager::Get();
  const auto clip = assets ? assets->LoadAsset<engine::AudioClip>(audioName, packageName) : nullptr;
  if (clip) SfxOutput::Play(clip);
}

}  // namespace TamberGameFramework
