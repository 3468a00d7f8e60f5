#include "engine/platform/FreedMemory.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void FreedMemory::AfterFrame() {
  if (++frames < kCheckEveryFrames) return;
  frames = 0;
  // Pages given back stay counted as free: only what was freed since counts.
  const std::size_t held = HeldFree();
  if (held > heldAtRelease + kReleaseFromBytes) {
    Release();
    heldAtRelease = held;
  } else {
    heldAtRelease = std::min(heldAtRelease, held);
  }
}

std::size_t FreedMemory::HeldFree() {
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  return info.fordblks;
#else
  return 0;
#endif
}

bool FreedMemory::Release() {
#if defined(__GLIBC__)
  return malloc_trim(0) != 0;
#else
  return false;
#endif
}

}  // namespace engine
