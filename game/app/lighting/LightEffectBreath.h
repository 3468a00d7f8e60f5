// The breathing light lives beside its base, LightEffect.
#pragma once

#include "game/app/lighting/LightEffect.h"
