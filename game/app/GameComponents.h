// Registers the game's components with the component registry, so scene and
// prefab data can name them ("FillActor", "PlayerActor", "LightingLayer", ...).
#pragma once

namespace Huebox {

// The layer of the darkness overlay, drawn only by its own camera.
inline constexpr int kLightingLayer = 8;
inline constexpr const char* kLightingLayerName = "Lighting";

void RegisterGameComponents();

}  // namespace Huebox
