// Random choices over lists, drawn from the engine's shared generator
// (engine::Random), so a caller that seeds it first gets the same order on
// every run.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace TamberGameFramework {

class GeneralExtensions {
 public:
  // Draws an index in [0, count) of what is left, moves that element to the
  // result and repeats until the input is empty; the input is left empty.
  template <class T>
  static std::vector<T> Shuffle(std::vector<T>& list) {
    std::vector<T> result;
    result.reserve(list.size());
    while (!list.empty()) {
      const int index = engine::Random::Range(0, int(list.size()));
      result.push_back(std::move(list[std::size_t(index)]));
      list.erase(list.begin() + index);
    }
    return result;
  }

  // An element at a uniform index, or a default T (null for pointers) for an empty list.
  template <class T>
  static T GetRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[std::size_t(engine::Random::Range(0, int(list.size())))];
  }

  template <class T>
  static void SwapItems(std::vector<T>& list, int idxX, int idxY) {
    if (idxX == idxY) return;
    std::swap(list.at(std::size_t(idxX)), list.at(std::size_t(idxY)));
  }
};

}  // namespace TamberGameFramework
