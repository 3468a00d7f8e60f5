// Base of everything that can be destroyed: scene objects and components.
// Ownership stays with the world; everyone else keeps a WeakRef.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::uint64_t InstanceId() const { return instanceId; }
  // True from the moment the world destroys the object; its memory may live on
  // until the end of the frame, but nothing may use it any more.
  bool IsDestroyed() const { return destroyed; }

 protected:
  Object();

 private:
  friend class World;
  std::uint64_t instanceId;
  bool destroyed = false;
};

}  // namespace engine
