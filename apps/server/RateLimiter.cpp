/*
 * Holds each player to a token bucket that is refilled only when Allow is called, from the time
 * passed since the player's last call, with the buckets spread over separately locked stripes.
 */
#include "apps/server/RateLimiter.h"

#include <algorithm>

namespace huebox::server {

// A burst below 1 is raised to 1, because Allow needs a whole token to let a post through.
RateLimiter::RateLimiter(double perSecond, double burst, Clock clock)
    : perSecond(perSecond), burst(std::max(1.0, burst)), clock(std::move(clock)) {}

bool RateLimiter::Allow(std::int64_t playerId) {
  const double now = clock();
  Stripe& stripe = stripes[std::size_t(std::uint64_t(playerId) % stripes.size())];
  std::lock_guard guard(stripe.lock);
  if (stripe.buckets.size() >= kPruneAbove) Prune(stripe, now);
  auto [it, added] = stripe.buckets.try_emplace(playerId, Bucket{burst, now});
  Bucket& bucket = it->second;
  // With burst 5 and 2 per second, a bucket left at 0.5 holds 2.5 one second later and stops at 5
  // however long it waits.
  if (!added) bucket.tokens = std::min(burst, bucket.tokens + (now - bucket.last) * perSecond);
  bucket.last = now;
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

void RateLimiter::Prune(Stripe& stripe, double now) const {
  // A bucket idle long enough to be full again says nothing a new one would not.
  const double refill = perSecond > 0.0 ? burst / perSecond : 1e300;
  std::erase_if(stripe.buckets, [&](const auto& entry) { return now - entry.second.last >= refill; });
}

}  // namespace huebox::server
