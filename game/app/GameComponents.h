// Registers every component type of the engine, the framework and the game
// with the component registry, so content can name them.
#pragma once

namespace Huebox {

void RegisterGameComponents();

}  // namespace Huebox
