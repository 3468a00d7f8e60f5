// The network client's events, all taken from the pool: a request leaves, a
// response arrived, a server error code had no handler.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "framework/core/BaseEvent.h"

namespace TamberGameFramework {

class HttpRequestEvent final : public BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Http.Request";
  HttpRequestEvent() : BaseEvent(EVENT_NAME) {}
  bool IsModal = false;
  void OnReuse() override { IsModal = false; }
  void DescribePayload(nlohmann::ordered_json& out) const override { out["IsModal"] = IsModal; }
};

class HttpResponseEvent final : public BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Http.Response";
  HttpResponseEvent() : BaseEvent(EVENT_NAME) {}
};

class HttpErrorEvent final : public BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Http.Error";
  HttpErrorEvent() : BaseEvent(EVENT_NAME) {}
  std::int32_t ErrorCode = 0;
  void OnReuse() override { ErrorCode = 0; }
  void DescribePayload(nlohmann::ordered_json& out) const override { out["ErrorCode"] = ErrorCode; }
};

}  // namespace TamberGameFramework
