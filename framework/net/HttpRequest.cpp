/*
 * Carries one message to the server as a frame-by-frame routine with a limited number of attempts.
 * Each pass of Run opens a fresh exchange and polls it until it finishes, stalls or grows too
 * large; those last two and a transport error lead to the next attempt. A finished exchange goes
 * through Complete to DoCompleted, which updates the manager's session counter and calls the
 * callback. IsDone is set last on both ways out, since the manager's queue waits for it.
 */
#include "framework/net/HttpRequest.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/WWWWrap.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {
namespace {

// Accepts the whole text or nothing: "12" gives 12, while "", "12a", " 12" and a number beyond 32
// bits all throw. The check of ptr against end is what catches trailing characters.
std::int32_t ParseAppCode(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) {
    throw engine::Exception("HttpRequest::DoCompleted, appcode is not an integer: \"" + text + "\"");
  }
  return value;
}

}  // namespace

std::string HttpRequest::Url() const { return fmt::format("http://{}:{}/{}", host, port, msgId); }

// The headers must be filled in before Send, which starts the POST with them. Each attempt copies
// bytes and repeats the same session id, so a retry is the same message again. Without an
// authorization code the header is left out rather than sent empty.
std::unique_ptr<WWWWrap> HttpRequest::MakeExchange() const {
  auto www = std::make_unique<WWWWrap>();
  if (!CurrentAuthorizationCode.empty()) www->headers["authorization"] = CurrentAuthorizationCode;
  www->headers["sessionID"] = std::to_string(SessionID);
  www->Send(Url(), bytes);
  return www;
}

engine::Routine HttpRequest::Run() {
  IsDone = false;
  IsSuccess = false;
  // Even a request that fails at once for want of a host answers only after this frame.
  co_await engine::WaitForNextFrame{};
  if (host.empty()) {
    // Without a server nothing can be sent: fail the request as after the last attempt.
    engine::Debug::LogError(fmt::format("#HttpRequest::Run, no server host set for msg id: {}", msgId));
  }
  for (int attempt = 0; !host.empty() && attempt < NetworkManager::MAX_HTTPREQUEST_RETRY_COUNT; ++attempt) {
    std::unique_ptr<WWWWrap> www = MakeExchange();
    const double startTime = NetworkManager::Now();
    double lastProgressTime = startTime;
    float lastProgress = www->Progress();
    bool timedOut = false;
    bool oversized = false;
    while (!www->IsDone()) {
      const double now = NetworkManager::Now();
      // Checked while the body is still arriving, so an endless answer is cut off early instead of
      // filling memory.
      if (www->Bytes().size() > NetworkManager::MAX_RESPONSE_BYTES) {
        oversized = true;
        break;
      }
      if (www->Progress() > lastProgress) {
        lastProgressTime = now;
        lastProgress = www->Progress();
      } else {
        // The limit runs from the last progress, not from the start, so a slow answer that keeps
        // growing is not cut off. With progress last seen at 2.0 s, the attempt ends once the
        // clock passes 5.0 s, or 3.0 s if an error is already reported.
        const float limit = www->Error().empty() ? NetworkManager::HTTPREQUEST_TIME_OUT_LIMIT : 1.0f;
        if (now - lastProgressTime > limit) {
          engine::Debug::LogError(fmt::format("# HTTP request timeout, IsDone:{}", www->IsDone() ? "True" : "False"));
          timedOut = true;
          break;
        }
      }
      co_await engine::WaitForNextFrame{};
    }
    // The size is tested again because the last bytes can arrive together with completion, after
    // the loop's own test.
    if (oversized || (!timedOut && www->Bytes().size() > NetworkManager::MAX_RESPONSE_BYTES)) {
      engine::Debug::LogError(fmt::format("#HttpRequest::Run, response of msg id: {} is larger than {} bytes", msgId,
                                          NetworkManager::MAX_RESPONSE_BYTES));
      www->Close();
      continue;
    }
    if (timedOut) {
      www->Close();
      continue;
    }
    if (!www->Error().empty()) {
      engine::Debug::Log(fmt::format("# (WWW)Retry http request. id:{}, error:{}", msgId, www->Error()));
      www->Close();
      continue;
    }
    engine::Debug::Log(
        fmt::format("# (WWW)HTTP successed, time cost:{}", NetworkManager::Now() - startTime));
    // Catches a malformed code as well as an exception from the callback. Either way the request
    // ends as done but unsuccessful, without another attempt, so the queue can move on.
    try {
      Complete(*www);
      IsSuccess = true;
    } catch (const std::exception& error) {
      engine::Debug::LogError(
          fmt::format("# Exception catched,{}\n{}", error.what(), engine::StackTraceOf(error)));
      IsSuccess = false;
    }
    IsDone = true;
    www->Close();
    co_return;
  }
  // Reached when no attempt got an answer. Passing the manager's own counter as the session id
  // keeps DoCompleted from moving it.
  DoCompleted(FAILED_RESPONSE_CODE, std::to_string(NetworkManager::Get()->CurrentSessionIndex), {}, "");
  IsDone = true;
  IsSuccess = false;
}

void HttpRequest::Complete(const WWWWrap& www) { DoCompleted(www.AppCode(), www.SessionID(), www.Bytes(), ""); }

void HttpRequest::DoCompleted(const std::string& responseCode, const std::string& sessionID,
                              const std::vector<std::uint8_t>& body, const std::string& error) {
  engine::Debug::Log(
      fmt::format("HttpRequest::DoCompleted, response code: {}, sessionID: {}", responseCode, sessionID));
  if (NetworkManager* manager = NetworkManager::Get()) {
    // The counter only moves forward: at 7, an answer with 12 raises it to 12 and the next request
    // carries 13, while an answer with 5 leaves it at 7. This happens before the code is parsed,
    // so a malformed code does not hold it back.
    manager->CurrentSessionIndex = std::max(manager->CurrentSessionIndex, std::int32_t(GeneralUtils::ToInt(sessionID)));
  }
  const std::int32_t code = ParseAppCode(responseCode);
  if (responseCallback) responseCallback(HttpResponse::Create(msgId, body, error, code));
}

}  // namespace TamberGameFramework
