// Maps the device screen to the logical UI screen. With scale-with-screen-size
// and match-width-or-height, the scale is the largest at which the whole
// design resolution still fits on the screen (min of the two ratios), so the
// logical screen is the design size stretched along one axis: 720 x 1280 on a
// 1080 x 2340 phone gives a 720 x 1560 logical screen at scale 1.5.
#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

class ContentScaler : public Component {
 public:
  ScaleMode GetScaleMode() const { return scaleMode; }
  void SetScaleMode(ScaleMode value) { scaleMode = value; }
  ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode; }
  void SetScreenMatchMode(ScreenMatchMode value) { screenMatchMode = value; }
  int DesignResolutionX() const { return designResolutionX; }
  int DesignResolutionY() const { return designResolutionY; }
  void SetDesignResolution(int x, int y) {
    designResolutionX = x;
    designResolutionY = y;
  }
  float ConstantScaleFactor() const { return constantScaleFactor; }
  void SetConstantScaleFactor(float value) { constantScaleFactor = value; }

  // Screen pixels per logical unit for a screen of this size.
  float ScaleFactor(int screenWidth, int screenHeight) const;

 private:
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  int designResolutionX = 1136;
  int designResolutionY = 640;
  float constantScaleFactor = 1.0f;
};

}  // namespace engine::ui
