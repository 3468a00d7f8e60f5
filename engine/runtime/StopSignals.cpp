/*
 * The handler does nothing but set a sig_atomic_t flag, a write that signal handlers may make;
 * Received reads it and leaves it set.
 */
#include "engine/runtime/StopSignals.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) { stopRequested = 1; }

}  // namespace

void StopSignals::Install() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopSignals::Received() { return stopRequested != 0; }

}  // namespace engine
