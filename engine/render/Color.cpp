// Reading colours from scene and material data.
#include "engine/render/Color.h"

#include <nlohmann/json.hpp>

namespace engine {

Color ColorFromJson(const nlohmann::json& value, const Color& fallback) {
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    for (const auto& channel : value) {
      if (!channel.is_number()) return fallback;
    }
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
            value.size() == 4 ? value[3].get<float>() : 1.0f};
  }
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return fallback;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
      unsigned v = 0;
      for (int k = 0; k < 2; ++k) {
        const char c = text[1 + i * 2 + k];
        v <<= 4;
        if (c >= '0' && c <= '9')
          v |= unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
          v |= unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
          v |= unsigned(c - 'A' + 10);
        else
          return fallback;
      }
      bytes[i] = std::uint8_t(v);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  }
  return fallback;
}

}  // namespace engine
