// What every transport of an HTTP exchange shares: starting, the limits,
// progress, response headers and aborting. The transports are
// WebRequestCurl.cpp (libcurl, desktops) and WebRequestFetch.cpp (the
// browser's fetch, the web).
#include "engine/net/WebRequest.h"

#include <mutex>

#include "engine/core/World.h"
#include "engine/net/WebRequestHeaders.h"
#include "engine/net/WebRequestSystem.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, Headers headers) {
  return Start(url, {}, std::move(headers), false);
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::vector<std::uint8_t> body, Headers headers) {
  return Start(url, std::move(body), std::move(headers), true);
}

namespace {
std::mutex limitsLock;
WebRequest::Limits& TheLimits() {
  static WebRequest::Limits limits;
  return limits;
}
}  // namespace

void WebRequest::SetLimits(const Limits& limits) {
  std::lock_guard guard(limitsLock);
  TheLimits() = limits;
}

WebRequest::Limits WebRequest::CurrentLimits() {
  std::lock_guard guard(limitsLock);
  return TheLimits();
}

float WebRequest::Progress() const {
  if (done) return 1.0f;
  return downloadTotal > 0.0 ? float(downloaded / downloadTotal) : 0.0f;
}

std::optional<std::string> WebRequest::ResponseHeader(const std::string& name) const {
  const auto it = responseHeaders.find(HeaderKey(name));
  if (it == responseHeaders.end()) return std::nullopt;
  return it->second;
}

void WebRequest::Abort() {
  if (done) return;
  if (World* world = World::CurrentOrNull()) {
    if (auto* system = world->GetSystem<WebRequestSystem>()) system->Remove(*this);
  }
  error = "aborted";
  done = true;
}

}  // namespace engine
