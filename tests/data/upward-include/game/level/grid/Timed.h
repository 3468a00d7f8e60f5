// The grid model may not use the engine.
#pragma once

#include "engine/core/Time.h"
