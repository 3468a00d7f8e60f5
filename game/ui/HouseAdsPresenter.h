// Draws what the desktop's stand-ins for the platform SDKs show: the house
// ads (a banner strip at the bottom, a full-screen interstitial whose close
// button works after 2 s, a rewarded ad with a 5-second countdown that may be
// closed at any time, early for no reward).
// It also runs the house provider's clock on the frames' real time. Nothing
// is drawn while another provider is in use. The local leaderboard screen has
// its own presenter (LeaderboardPresenter).
//
// The application adds it once (world.GetOrAddSystem<HouseAdsPresenter>());
// without a window nobody can close an ad, so the provider then closes its
// ads by itself as soon as they may be closed.
#pragma once

#include <memory>
#include <optional>

#include "engine/ads/HouseAds.h"
#include "engine/core/EngineSystem.h"
#include "engine/ui/UIComponent.h"

namespace huebox {

class HouseAdsPresenter : public engine::EngineSystem {
 public:
  static constexpr int kBannerOrder = 900;
  static constexpr int kAdOrder = 1000;
  static constexpr float kBannerHeight = 112.0f;  // on the logical screen

  HouseAdsPresenter();
  ~HouseAdsPresenter() override;

  int Order() const override { return 50; }
  void OnAfterUpdate() override;

  // What is on screen now (tests).
  engine::ui::UIComponent* Banner() const { return Visible(banner); }
  engine::ui::UIComponent* Interstitial() const { return Visible(interstitial); }
  engine::ui::UIComponent* Rewarded() const { return Visible(rewarded); }
  // The first touch is over the banner strip: a swipe from there is no move.
  bool TouchIsOnBanner() const;

 private:
  static engine::ui::UIComponent* Visible(const engine::ui::UIComponentPtr& panel) {
    return panel && panel->Visible() ? panel.get() : nullptr;
  }
  // Makes the panel on first use, shows or hides it, keeps it on the logical screen.
  engine::ui::UIComponent* Present(engine::ui::UIComponentPtr& panel, const char* component, int order, bool show);
  void UpdateAds(engine::ads::HouseAdProvider& provider);
  // What the panels were last made to show, on a root of what size.
  struct Shown {
    engine::ads::HouseAdProvider::Presentation presentation;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Shown&) const = default;
  };
  // Each panel is shown or hidden as `shown` has it.
  bool PanelsAre(const Shown& shown) const;

  engine::ui::UIComponentPtr banner, interstitial, rewarded;
  std::optional<Shown> lastShown;  // a frame that would show the same leaves the panels be
  bool autoCloseChecked = false;
};

}  // namespace huebox
