// The breathing light lives beside its base, LightEffect.
#pragma once

#include "game/shared/lighting/LightEffect.h"
