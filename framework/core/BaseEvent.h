// Base of every event. A concrete event declares `static constexpr const char*
// EVENT_NAME` ("Area.Name") and passes it to this constructor from its own
// parameterless one, so the pool can create it.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/core/PoolableClass.h"

namespace TamberGameFramework {

class BaseEvent : public PoolableClass {
 public:
  BaseEvent() = default;
  explicit BaseEvent(std::string eventName) : eventName(std::move(eventName)) {}

  const std::string& EventName() const { return eventName; }
  void SetEventName(std::string value) { eventName = std::move(value); }
  // Writes the payload fields under their names (event dumps, bug reports).
  virtual void DescribePayload(nlohmann::ordered_json& /*out*/) const {}

 private:
  std::string eventName;
};

using EventCallback = std::function<void(BaseEvent&)>;

}  // namespace TamberGameFramework
