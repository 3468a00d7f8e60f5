// The scene in which all play happens.
#pragma once

#include "framework/scenes/Scene.h"

namespace Huebox {

class GameScene : public TamberGameFramework::Scene {};

}  // namespace Huebox
