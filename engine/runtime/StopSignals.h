// SIGTERM and SIGINT as a request to stop: the frame loop ends after the frame
// in progress and the game shuts down as on a normal quit, in both modes.
#pragma once

namespace engine {

class StopSignals {
 public:
  // Replaces any earlier handlers of the two signals (SDL's among them).
  static void Install();
  static bool Received();
};

}  // namespace engine
