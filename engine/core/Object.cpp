/*
 * Gives each object the next number from one atomic counter.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

Object::Object() {
  static std::atomic<std::uint64_t> nextId{1};
  instanceId = nextId++;
}

}  // namespace engine
