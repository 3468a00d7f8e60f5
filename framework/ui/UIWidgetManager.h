// The view manager over the UI toolkit: at wake it sets up the stage (content
// scaler at the design resolution, default font, sound volume, the event
// blocker and the key listener); it answers whether a touch is on the UI and
// turns the back key into the view manager's escape handling.
#pragma once

#include <functional>

#include "engine/ui/UIStage.h"
#include "framework/ui/UIManager.h"

namespace TamberGameFramework {

// The sound-effect volume the UI's own sounds follow. The audio manager lives
// in a layer above the framework; it registers itself here at start-up.
class ISfxVolumeSource {
 public:
  virtual ~ISfxVolumeSource() = default;
  virtual float GetSfxVolume() const = 0;
  // Replaces (not adds to) the single handler told of volume changes.
  virtual void SetSfxVolumeChangedHandler(std::function<void(float)> handler) = 0;
};

class UIWidgetManager : public UIManager, public engine::ui::IEventBlocker {
 public:
  static void SetSfxVolumeSource(std::function<ISfxVolumeSource*()> provider);

  bool IsTouchOnUI() override;
  bool WillBlockEvent() override;
  void OnKeyDown(engine::ui::InputContext& context);
  void OnSfxVolumeChanged(float value);
  void ChangeAdaptMode() {}

  float DesignRatio() const { return designRatio; }

 protected:
  void OnAwake() override;
  void OnRelease() override;

  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  float designRatio = 0.0f;

 private:
  int keyListener = 0;
};

}  // namespace TamberGameFramework
