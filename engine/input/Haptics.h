// Vibration requests of the world. The device's standard short vibration is,
// on a desktop, a gamepad rumble on every connected game controller; with none
// connected nothing vibrates. Requests go to a replaceable sink, so a test (or
// a platform with a real vibrator) sees each request without the hardware.
#pragma once

#include <functional>

#include "engine/core/EngineSystem.h"

namespace engine {

struct VibrationRequest {
  float strength = 0.0f;  // 0 to 1, for both gamepad motors
  int milliseconds = 0;
};

class Haptics : public EngineSystem {
 public:
  // The standard short vibration.
  static constexpr VibrationRequest kShortVibration{0.4f, 200};

  // Answers whether anything vibrated.
  using Sink = std::function<bool(const VibrationRequest&)>;

  // The current world's haptics (made on first use); null without a world.
  static Haptics* Current();

  // Hands the request to the sink; false when nothing vibrated.
  bool Vibrate(const VibrationRequest& request = kShortVibration);
  // A null sink restores the default: every gamepad of the world's input.
  void SetSink(Sink value) { sink = std::move(value); }
  // Every request made, whether or not something vibrated.
  long long Requests() const { return requests; }

 private:
  bool RumbleGamepads(const VibrationRequest& request) const;

  Sink sink;
  long long requests = 0;
};

}  // namespace engine
