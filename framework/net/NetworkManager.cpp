/*
 * Queues requests as components on child objects and runs them one after another. Request fills in
 * a new HttpRequest, appends it and starts the Executing routine unless it is already running.
 * Executing starts the head's own routine, waits until it is done, then removes it and destroys
 * its object. The queue holds weak references, so a request may vanish at any point without
 * blocking those behind it.
 */
#include "framework/net/NetworkManager.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {

namespace {
// A test may set the clock of its world.
struct StallClockSetting final : engine::WorldService {
  NetworkManager::Clock clock;
};

// Returns a reference so that SetClock can assign through it. An empty function means that no
// clock is set.
NetworkManager::Clock& StallClock() { return engine::CurrentWorldService<StallClockSetting>().clock; }
}  // namespace

void NetworkManager::SetClock(Clock clock) { StallClock() = std::move(clock); }

// The steady clock does not jump when the system time is changed. Its zero point is arbitrary, so
// only differences between two readings mean anything.
double NetworkManager::Now() {
  if (StallClock()) return StallClock()();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void NetworkManager::BeforeStart() {
  GlobalMonoSingleton<NetworkManager>::BeforeStart();
  // Request increments before use, so the first request after this carries -2147483647.
  CurrentSessionIndex = std::numeric_limits<std::int32_t>::min();
  HttpServerHost = engine::BuildSettings::GetString("network.host", HttpServerHost);
  HttpServerPort = engine::BuildSettings::GetInt("network.port", HttpServerPort);
}

// The session id is fixed on queueing, not on sending: two requests queued at counter 7 carry 8
// and 9, even if the answer to the first raises the counter to 20. All fields must be set before
// the routine starts, since it may read them from then on.
void NetworkManager::Request(int msgId, std::vector<std::uint8_t> bytes, const std::string& autorizationCode,
                             HttpRequest::ResponseCallback callback) {
  engine::Debug::Log(fmt::format("#NetworkController::Request, msg id: {}", msgId));
  engine::SceneObject* holder = GetSceneObject().GetWorld().CreateObject(fmt::format("HTTP_REQUEST_{}", msgId));
  holder->GetTransform().SetParent(&GetTransform(), false);
  HttpRequest* request = holder->AddComponent<HttpRequest>();
  request->CurrentAuthorizationCode = autorizationCode;
  // Wraps like the counter it mirrors on the server.
  CurrentSessionIndex = std::int32_t(std::uint32_t(CurrentSessionIndex) + 1u);
  request->SessionID = CurrentSessionIndex;
  request->msgId = msgId;
  request->host = HttpServerHost;
  request->port = HttpServerPort;
  request->bytes = std::move(bytes);
  request->responseCallback = std::move(callback);
  httpRequestQueue.emplace_back(request);
  // A running routine finds the new entry by itself; a second one would send two requests at once.
  if (!isExecuting) StartRoutine(Executing(), "Executing");
}

engine::Routine NetworkManager::Executing() {
  isExecuting = true;
  isPopException = false;
  while (!httpRequestQueue.empty()) {
    currentRequest = httpRequestQueue.front();
    HttpRequest* request = currentRequest.Get();
    // Empty when the request was destroyed while still waiting; its entry is then simply removed.
    if (request) {
      const engine::WeakRef<HttpRequest> watched = currentRequest;
      request->StartRoutine(request->Run(), "Run");
      // A request destroyed from outside counts as done.
      while (watched && !watched->IsDone) co_await engine::WaitForNextFrame{};
    }
    // Only this routine takes from the queue, so its head is still the current request.
    isPopException = httpRequestQueue.front().Get() != currentRequest.Get();
    if (isPopException) engine::Debug::LogError("");
    httpRequestQueue.pop_front();
    // The object is destroyed only now, after its callback has run, because the routine lives on
    // the component.
    if (HttpRequest* done = currentRequest.Get()) engine::SceneObject::Destroy(&done->GetSceneObject());
    currentRequest.Reset();
  }
  // Nothing suspends between the last test of the queue and this line, so no request can be queued
  // unnoticed in between.
  isExecuting = false;
}

}  // namespace TamberGameFramework
