// Memory the allocator keeps after it was freed, handed back to the system.
// Loading a scene, compiling shaders and decoding pictures free most of what
// they allocate, but the C library keeps the freed pages inside its heaps and
// the process stays as large as at its busiest moment. A windowed run checks
// every half second of frames and gives them back once a megabyte more lies
// free than at the last release. Where the C library cannot tell (not
// glibc), nothing happens.
#pragma once

#include <cstddef>

namespace engine {

class FreedMemory {
 public:
  static constexpr int kCheckEveryFrames = 30;
  static constexpr std::size_t kReleaseFromBytes = std::size_t(1) << 20;

  // Called once a frame.
  void AfterFrame();
  // Bytes the allocator holds free inside its heaps; 0 where it cannot tell.
  static std::size_t HeldFree();
  // Gives the free pages of every heap back; false when nothing was returned.
  static bool Release();

 private:
  int frames = 0;
  std::size_t heldAtRelease = 0;
};

}  // namespace engine
