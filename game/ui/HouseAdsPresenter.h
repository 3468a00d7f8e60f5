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

#include "engine/core/EngineSystem.h"
#include "engine/ui/UIComponent.h"

namespace engine::ads {
class HouseAdProvider;
}

namespace huebox {

class HouseAdsPresenter : public engine::EngineSystem {
 public:
  static constexpr int kBannerOrder = 900;
  static constexpr int kAdOrder = 1000;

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

  engine::ui::UIComponentPtr banner, interstitial, rewarded;
  bool autoCloseChecked = false;
};

}  // namespace huebox
