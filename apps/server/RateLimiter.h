// Posts per player: a bucket of `burst` posts that refills at `perSecond`.
// Thread-safe; the clock is given so that tests can move it by hand.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace huebox::server {

class RateLimiter {
 public:
  using Clock = std::function<double()>;  // seconds
  RateLimiter(double perSecond, double burst, Clock clock);
  // Takes one post from the player's bucket; false when it is empty.
  bool Allow(std::int64_t playerId);

 private:
  struct Bucket {
    double tokens = 0.0;
    double last = 0.0;
  };
  struct Stripe {
    std::mutex lock;
    std::unordered_map<std::int64_t, Bucket> buckets;
  };
  // Buckets are kept per id seen, so that a flood of made-up ids cannot grow them without end.
  static constexpr std::size_t kPruneAbove = 50000;
  void Prune(Stripe& stripe, double now) const;

  double perSecond;
  double burst;
  Clock clock;
  std::array<Stripe, 16> stripes;
};

}  // namespace huebox::server
