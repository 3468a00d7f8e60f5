// "Ads.Rewarded": a rewarded ad has closed, and whether the reward was earned.
// Part of the game's event catalogue; it lives with the service that sends it.
#pragma once

#include <nlohmann/json.hpp>

#include "framework/core/BaseEvent.h"

namespace huebox {

class AdsRewardedEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Ads.Rewarded";
  AdsRewardedEvent() : BaseEvent(EVENT_NAME) {}
  bool Rewarded = false;
  void DescribePayload(nlohmann::ordered_json& out) const override { out["Rewarded"] = Rewarded; }
};

}  // namespace huebox
