// A typed weak reference to a scene object or component. It reads as empty as
// soon as its target is destroyed, so a stale reference never dangles.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(T* target) : raw(target) {
    if (target) life = static_cast<const Object*>(target)->weak_from_this();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakRef(const WeakRef<U>& other) : raw(other.Get()) {
    if (raw) life = other.life;
  }

  T* Get() const {
    if (!raw || life.expired()) return nullptr;
    return static_cast<const Object*>(raw)->IsDestroyed() ? nullptr : raw;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { *this = WeakRef(); }

  friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.Get() == b.Get(); }
  friend bool operator==(const WeakRef& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class WeakRef;
  T* raw = nullptr;
  std::weak_ptr<const Object> life;
};

}  // namespace engine
