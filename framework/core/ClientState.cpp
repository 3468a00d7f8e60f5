#include "framework/core/ClientState.h"

#if __has_include("engine/assets/Resources.h")
#include "engine/assets/Resources.h"
#define HUEBOX_HAS_RESOURCES 1
#endif

namespace TamberGameFramework {

void ClientState::StateLeave() {
  // Content is reference counted: unloading the unused assets drops the last
  // references, which frees their memory at once (there is no separate
  // collection to run).
#ifdef HUEBOX_HAS_RESOURCES
  engine::Resources::UnloadUnusedAssets();
#endif
}

}  // namespace TamberGameFramework
