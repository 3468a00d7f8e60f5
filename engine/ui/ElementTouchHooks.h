// The per-element side of touch routing that goes beyond clicks: listeners for
// a touch beginning on the element (or a child), for the end of a drag of the
// element, and for payloads dropped on it, plus whether it can be dragged.
// Elements make theirs on first use, so most carry none.
#pragma once

#include <any>
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

struct TouchEvent {
  int touchId = -1;
  glm::vec2 position{0.0f};  // logical screen
};

template <class... Args>
class ListenerList {
 public:
  int Add(std::function<void(Args...)> listener) {
    const int id = nextId++;
    entries.emplace_back(id, std::move(listener));
    return id;
  }
  void Remove(int id) {
    std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
  }
  bool Empty() const { return entries.empty(); }
  void Clear() { entries.clear(); }
  // Listeners added or removed while running take effect on the next call.
  template <class... Call>
  void Invoke(Call&&... args) const {
    const auto snapshot = entries;
    for (const auto& [id, listener] : snapshot) listener(args...);
  }

 private:
  std::vector<std::pair<int, std::function<void(Args...)>>> entries;
  int nextId = 1;
};

struct ElementTouchHooks {
  ListenerList<TouchEvent&> touchBegin;
  ListenerList<TouchEvent&> dragEnd;
  ListenerList<const std::any&> drop;
  bool draggable = false;
};

}  // namespace engine::ui
