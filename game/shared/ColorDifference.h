// How different two colours look: the distance of their CIELAB values
// (sRGB, D65 white), where about 2.3 is a just noticeable difference.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace huebox {

// L*, a*, b* of an sRGB colour (alpha ignored).
glm::vec3 ToLab(const engine::Color& c);
// Euclidean distance in CIELAB (CIE76 delta E).
float ColorDifference(const engine::Color& a, const engine::Color& b);

}  // namespace huebox
