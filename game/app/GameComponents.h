// Registers every component type of the engine, the framework and the game
// with the component registry, so content can name them ("HueboxApp",
// "FillActor", "PlayerActor", "LightingLayer", ...).
#pragma once

namespace huebox {

// The layer of the darkness overlay, drawn only by its own camera.
inline constexpr int kLightingLayer = 8;
inline constexpr const char* kLightingLayerName = "Lighting";

void RegisterGameComponents();

}  // namespace huebox
