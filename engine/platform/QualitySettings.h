// The graphics quality presets, chosen by index: 0 "Low", 1 "Medium",
// 2 "High". Each implies a shadow-resolution quality (Low, Medium, High) and
// the shadow-map size used when a light sets none of its own. Process-wide;
// back to the default preset when a world ends.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

class QualitySettings {
 public:
  static constexpr int kDefaultLevel = 2;

  static int GetQualityLevel();
  // Out-of-range indices are refused with a warning.
  static void SetQualityLevel(int index);
  static std::vector<std::string> Names();
  static ShadowResolution GetShadowResolution();
  // Shadow-map size in texels for a shadow-resolution quality: 512, 1024, 2048, 4096.
  static int ShadowMapSize(ShadowResolution quality);
};

}  // namespace engine
