#include "apps/server/RateLimiter.h"

#include <algorithm>

namespace Huebox::Server {

RateLimiter::RateLimiter(double perSecond, double burst, Clock clock)
    : perSecond(perSecond), burst(std::max(1.0, burst)), clock(std::move(clock)) {}

bool RateLimiter::Allow(std::int64_t playerId) {
  const double now = clock();
  Stripe& stripe = stripes[std::size_t(std::uint64_t(playerId) % stripes.size())];
  std::lock_guard guard(stripe.lock);
  auto [it, added] = stripe.buckets.try_emplace(playerId, Bucket{burst, now});
  Bucket& bucket = it->second;
  if (!added) bucket.tokens = std::min(burst, bucket.tokens + (now - bucket.last) * perSecond);
  bucket.last = now;
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

}  // namespace Huebox::Server
