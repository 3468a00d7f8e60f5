/*
 * Computes the UI scale from the ratio of screen to design size, using the axis that the match
 * mode selects.
 */
#include "engine/ui/ContentScaler.h"

#include <algorithm>

namespace engine::ui {

float ContentScaler::ScaleFactor(int screenWidth, int screenHeight) const {
  // Unusable sizes fall back to the constant factor too, which keeps zero out of the divisors
  // below.
  if (scaleMode == ScaleMode::ConstantPixelSize || designResolutionX <= 0 || designResolutionY <= 0 ||
      screenWidth <= 0 || screenHeight <= 0) {
    return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  }
  const float sx = float(screenWidth) / float(designResolutionX);
  const float sy = float(screenHeight) / float(designResolutionY);
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidth: return sx;
    case ScreenMatchMode::MatchHeight: return sy;
    case ScreenMatchMode::MatchWidthOrHeight: return std::min(sx, sy);
  }
  return 1.0f;
}

}  // namespace engine::ui
