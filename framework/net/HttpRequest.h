// One queued request of the network manager, a component on its own child
// object ("HTTP_REQUEST_" + message id). Its routine makes up to three
// attempts, abandoning one that makes no progress for too long, and hands
// the callback one response: the server's answer or, after the last failed
// attempt, the code 99999.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/core/MonoExtension.h"
#include "framework/net/NetworkResponse.h"

namespace TamberGameFramework {

class WWWWrap;

class HttpRequest final : public MonoExtension {
 public:
  using ResponseCallback = std::function<void(std::unique_ptr<HttpResponse>)>;
  static constexpr const char* FAILED_RESPONSE_CODE = "99999";

  int msgId = 0;
  std::string host;
  int port = 0;
  std::vector<std::uint8_t> bytes;
  ResponseCallback responseCallback;
  bool IsDone = false;
  bool IsSuccess = false;
  std::string CurrentAuthorizationCode;
  std::int32_t SessionID = 0;

  engine::Routine Run();

 private:
  std::string Url() const;
  std::unique_ptr<WWWWrap> MakeExchange() const;
  // Throws when the "appcode" header is not an integer.
  void DoCompleted(const std::string& responseCode, const std::string& sessionID,
                   const std::vector<std::uint8_t>& body, const std::string& error);
  void Complete(const WWWWrap& www);
};

}  // namespace TamberGameFramework
