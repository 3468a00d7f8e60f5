// The client side of the message protocol: requests are queued and sent as
// HTTP POSTs strictly one at a time; each carries the next session id, and the
// counter jumps forward to any larger id the server reports.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"
#include "framework/core/GlobalMonoSingleton.h"
#include "framework/net/HttpRequest.h"

namespace TamberGameFramework {

class NetworkManager final : public GlobalMonoSingleton<NetworkManager> {
 public:
  static constexpr int MAX_HTTPREQUEST_RETRY_COUNT = 3;
  static constexpr float HTTPREQUEST_TIME_OUT_LIMIT = 3.0f;
  static constexpr int NET_PROTOCOL_HEAD_LENGTH = 8;
  // An answer body beyond this size ends the attempt unread.
  static constexpr std::size_t MAX_RESPONSE_BYTES = 1u << 20;

  // Settings: where the message server listens ("network.host", "network.port").
  std::string HttpServerHost;
  std::int32_t HttpServerPort = 0;
  std::int32_t CurrentSessionIndex = std::numeric_limits<std::int32_t>::min();

  // The clock of the stall rule, in seconds: the wall clock, so that a run in
  // simulated time (headless, fixed frames) does not see a server as stalled.
  // Tests may run it on the world's clock instead; none restores the wall clock.
  using Clock = std::function<double()>;
  static void SetClock(Clock clock);
  static double Now();

  void Request(int msgId, std::vector<std::uint8_t> bytes, const std::string& autorizationCode,
               HttpRequest::ResponseCallback callback);

  bool IsExecuting() const { return isExecuting; }
  std::size_t QueueLength() const { return httpRequestQueue.size(); }

 protected:
  void BeforeStart() override;

 private:
  engine::Routine Executing();

  bool isExecuting = false;
  bool isPopException = false;
  std::deque<engine::WeakRef<HttpRequest>> httpRequestQueue;
  engine::WeakRef<HttpRequest> currentRequest;
};

}  // namespace TamberGameFramework
