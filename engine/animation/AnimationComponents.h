// Registration of the animation components.
#pragma once

namespace engine {
void RegisterAnimationComponents();
}
