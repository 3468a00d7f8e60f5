// The game's events. Payload fields are plain values that the pool does not
// clear: a reused event keeps the values of its last send, so every sender sets
// what it relies on (they start zeroed rather than undefined). Only
// GameRestartEvent restores a field on reuse.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/BaseEvent.h"
#include "game/level/SharedTypes.h"
#include "services/ads/AdsRewardedEvent.h"  // "Ads.Rewarded" is sent by the ads service

namespace huebox {

// The level controller has set up a level.
class GameStartEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.Start";
  GameStartEvent() : BaseEvent(EVENT_NAME) {}
  std::int32_t Level = 0;
  bool IsDark = false;
  void DescribePayload(nlohmann::ordered_json& out) const override {
    out["Level"] = Level;
    out["IsDark"] = IsDark;
  }
};

// The level controller's state was set.
class GameChangeStateEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.ChangeState";
  GameChangeStateEvent() : BaseEvent(EVENT_NAME) {}
  GameStates State = GameStates::TITLE;
  void DescribePayload(nlohmann::ordered_json& out) const override { out["State"] = static_cast<int>(State); }
};

// A trail was closed: the claimed share of the level's target (1 = reached).
class UIGameRefreshProgressEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "UIGame.RefreshProgress";
  UIGameRefreshProgressEvent() : BaseEvent(EVENT_NAME) {}
  float Progress = 0.0f;
  void DescribePayload(nlohmann::ordered_json& out) const override { out["Progress"] = Progress; }
};

// Whole seconds left to continue after a failure.
class GameReviveCounterEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.ReviveCounter";
  GameReviveCounterEvent() : BaseEvent(EVENT_NAME) {}
  std::int32_t Time = 0;
  void DescribePayload(nlohmann::ordered_json& out) const override { out["Time"] = Time; }
};

// The player earned a continue.
class GameReviveEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.Revive";
  GameReviveEvent() : BaseEvent(EVENT_NAME) {}
};

// A level was won: the moment of its completion, before the next one is set up.
class GameLevelCompleteEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.LevelComplete";
  GameLevelCompleteEvent() : BaseEvent(EVENT_NAME) {}
  std::int32_t Level = 0;
  void DescribePayload(nlohmann::ordered_json& out) const override { out["Level"] = Level; }
};

// The shadow setting changed.
class GameShadowEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.Shadow";
  GameShadowEvent() : BaseEvent(EVENT_NAME) {}
};

// A colour category's chosen colour really changed.
class GameSkinChangedEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.SkinChanged";
  GameSkinChangedEvent() : BaseEvent(EVENT_NAME) {}
};

// The game scene has started: show the game screen.
class UIGameShowViewEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "UIGame.ShowView";
  UIGameShowViewEvent() : BaseEvent(EVENT_NAME) {}
};

// Open the settings popup.
class UICommonOpenSettingsViewEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "UICommon.OpenSettings";
  UICommonOpenSettingsViewEvent() : BaseEvent(EVENT_NAME) {}
};

// Open the customize popup.
class UICommonOpenCustomizeViewEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "UICommon.OpenCustomize";
  UICommonOpenCustomizeViewEvent() : BaseEvent(EVENT_NAME) {}
};

// Show the tips screen with an already localised message.
class UICommonOpenTipsViewEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "UICommon.OpenTips";
  UICommonOpenTipsViewEvent() : BaseEvent(EVENT_NAME) {}
  std::string Tips;
  void DescribePayload(nlohmann::ordered_json& out) const override { out["Tips"] = Tips; }
};

// Start a fresh level controller in State, after an interstitial when asked.
class GameRestartEvent : public TamberGameFramework::BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.Restart";
  GameRestartEvent() : BaseEvent(EVENT_NAME) {}
  GameStates State = GameStates::TITLE;
  bool ShowInterstitial = true;

  void OnReuse() override {
    BaseEvent::OnReuse();
    ShowInterstitial = true;
  }
  void DescribePayload(nlohmann::ordered_json& out) const override {
    out["State"] = static_cast<int>(State);
    out["ShowInterstitial"] = ShowInterstitial;
  }
};

}  // namespace huebox
