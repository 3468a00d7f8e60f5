// Finds a few members of a JSON object in one walk over it: a component's
// properties hold few members, and looking each name up on its own costs a
// string comparison at every step of the object's tree, once per name.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// For each name, its member of `object`, or null when it has none (or is not
// an object).
template <std::size_t N>
std::array<const nlohmann::json*, N> FindFields(const nlohmann::json& object,
                                                const std::array<std::string_view, N>& names) {
  std::array<const nlohmann::json*, N> found{};
  if (!object.is_object()) return found;
  for (const auto& [key, value] : object.get_ref<const nlohmann::json::object_t&>()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (std::string_view(key) == names[i]) {
        found[i] = &value;
        break;
      }
    }
  }
  return found;
}

}  // namespace engine
