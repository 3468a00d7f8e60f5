// A deliberate upward include: the engine reaching into the game.
#pragma once

#include "game/level/LevelController.h"
