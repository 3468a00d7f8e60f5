// Human limits for the level bot: it reacts `delay` late, each swipe lands a
// further uniform [0, jitter] late, and its trails turn at most `turns`
// times. Its draws come from its own generator, seeded by `seed`, so a run
// with the same seed plays the same. Written "delay=MS,jitter=MS,turns=T,seed=S"
// (any subset, in any order; the rest keep their defaults).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace huebox {

struct HumanModel {
  static constexpr int kMaxDelayMs = 2000;
  static constexpr int kMaxJitterMs = 1000;
  static constexpr int kMaxTurns = 2;

  int delayMs = 0;
  int jitterMs = 0;
  int turns = kMaxTurns;
  std::uint32_t seed = 0;

  double Delay() const { return delayMs / 1000.0; }
  double Jitter() const { return jitterMs / 1000.0; }
  // "delay=250,jitter=150,turns=2,seed=1", as parsed back.
  std::string Text() const;
};

struct HumanModelParse {
  HumanModel model;
  std::string error;  // empty when the text is valid
};

HumanModelParse ParseHumanModel(std::string_view text);

// The swipe delays a model draws, from its own seeded generator.
class HumanHand {
 public:
  // Each level draws its own sequence, so its play does not depend on the levels played before it.
  HumanHand(const HumanModel& model, int level)
      : model(model), random((std::uint64_t(model.seed) << 32) ^ std::uint64_t(std::uint32_t(level))) {}
  // Seconds from deciding on a swipe to the game seeing it.
  double NextLag();

 private:
  HumanModel model;
  std::mt19937_64 random;
};

}  // namespace huebox
