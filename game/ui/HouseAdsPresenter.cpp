// The house ads' panels on the UI stage.
#include "game/ui/HouseAdsPresenter.h"

#include <cmath>
#include <string>

#include "engine/ads/HouseAds.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIStage.h"
#include "engine/ui/UIText.h"
#include "game/ui/AllInOneBindings.h"

namespace huebox {

using engine::ads::HouseAdProvider;
using engine::ui::UIComponent;
using engine::ui::UIComponentPtr;

namespace {

// A null panel or a missing child is skipped, so a package component may leave out any of the
// named children.
void SetText(UIComponent* panel, const char* child, const std::string& value) {
  if (auto* text = panel ? panel->GetChildAs<engine::ui::UIText>(child) : nullptr) text->SetText(value);
}

void SetVisible(UIComponent* panel, const char* child, bool visible) {
  if (auto* element = panel ? panel->GetChild(child) : nullptr) element->SetVisible(visible);
}

// Rounds up, so a running countdown never reads 0 early: 3.7 s left gives "4". The small offset
// absorbs float error, so 4.00005 gives "4" and not "5", and the clamp turns a negative remainder
// into "0".
std::string Seconds(float left) { return std::to_string(std::max(0, int(std::ceil(left - 1e-4f)))); }

}  // namespace

HouseAdsPresenter::HouseAdsPresenter() = default;

HouseAdsPresenter::~HouseAdsPresenter() {
  // Systems go with their world, the stage possibly first, so the stage is not
  // asked for here; disposed panels draw and catch nothing.
  for (UIComponentPtr* panel : {&banner, &interstitial, &rewarded}) {
    if (*panel) (*panel)->Dispose();
  }
}

// Returns the panel only while it is to be shown, so callers lay it out inside their `if`. Hiding
// comes before the stage check and needs neither a stage nor a component name, which is why
// callers that only hide pass "".
UIComponent* HouseAdsPresenter::Present(UIComponentPtr& panel, const char* component, int order, bool show) {
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  if (!show) {
    if (panel) panel->SetVisible(false);
    return nullptr;
  }
  if (!stage) return nullptr;
  if (!panel) {
    panel = engine::ui::UIPackage::CreateObject(AllInOne::kPackageName, component);
    // The panel stays null after a failed creation, so PanelsAre reports a mismatch and the next
    // frame tries again.
    if (!panel) return nullptr;
    stage->AttachPanel(panel, order);
  }
  panel->SetVisible(true);
  return panel.get();
}

void HouseAdsPresenter::OnAfterUpdate() {
  const auto house = std::dynamic_pointer_cast<HouseAdProvider>(engine::ads::Provider());
  if (house) {
    if (!autoCloseChecked) {
      autoCloseChecked = true;
      engine::World* world = engine::World::CurrentOrNull();
      auto* renderer = world ? world->GetSystem<engine::RenderSystem>() : nullptr;
      if (!renderer || !renderer->HasGl()) house->SetAutoClose(true);
    }
    // The clock advances before the panels are drawn, so they show this frame's state. Unscaled
    // time keeps the countdown running when the game's time scale is zero.
    house->Update(engine::Time::UnscaledDeltaTime());
    UpdateAds(*house);
  } else {
    // Hiding here leaves lastShown as it was; PanelsAre notices the hidden panels if the house
    // provider comes back with the same presentation.
    Present(banner, "", 0, false);
    Present(interstitial, "", 0, false);
    Present(rewarded, "", 0, false);
  }
}

bool HouseAdsPresenter::TouchIsOnBanner() const {
  UIComponent* strip = Banner();
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  engine::World* world = engine::World::CurrentOrNull();
  const engine::Input* input = world ? world->GetSystem<engine::Input>() : nullptr;
  if (!strip || !stage || !input || input->TouchCount() == 0) return false;
  const glm::vec2 p = input->GetTouch(0).position;  // screen pixels, y up
  // Touches count y from the bottom and the stage from the top, hence the flip: y = 100 on a
  // screen 1280 high becomes 1180.
  const glm::vec2 root = stage->ScreenToRoot({p.x, float(stage->ScreenHeight()) - p.y});
  return root.x >= strip->X() && root.x <= strip->X() + strip->Width() && root.y >= strip->Y() &&
         root.y <= strip->Y() + strip->Height();
}

// Compares real visibility with the wanted one, since a panel can be hidden or fail to appear
// without the presentation changing.
bool HouseAdsPresenter::PanelsAre(const Shown& shown) const {
  const HouseAdProvider::Presentation& now = shown.presentation;
  const bool fullScreen = now.showing != HouseAdProvider::Showing::None;
  return (Visible(banner) != nullptr) == (now.bannerVisible && !fullScreen) &&
         (Visible(interstitial) != nullptr) == (now.showing == HouseAdProvider::Showing::Interstitial) &&
         (Visible(rewarded) != nullptr) == (now.showing == HouseAdProvider::Showing::Rewarded);
}

void HouseAdsPresenter::UpdateAds(HouseAdProvider& provider) {
  const HouseAdProvider::Presentation now = provider.Current();
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  // Without a stage Present returns null for every panel, so these fallback sizes only fill the
  // Shown record and never lay anything out.
  const float width = stage ? stage->RootWidth() : 720.0f;
  const float height = stage ? stage->RootHeight() : 1280.0f;
  const Shown shown{now, width, height};
  if (lastShown == shown && PanelsAre(shown)) return;
  lastShown = shown;
  // The click listeners live as long as the panels, so they hold the provider weakly and do not
  // keep it alive.
  const std::weak_ptr<HouseAdProvider> weak = provider.weak_from_this();

  const bool fullScreen = now.showing != HouseAdProvider::Showing::None;
  if (UIComponent* strip = Present(banner, "HouseBanner", kBannerOrder, now.bannerVisible && !fullScreen)) {
    strip->SetSize(width, kBannerHeight);
    strip->SetXY(0.0f, height - kBannerHeight);
  }

  auto wireClose = [weak](UIComponent* panel) {
    auto* close = panel->GetChild("closeButton");
    // This runs again on each refresh of a shown ad, so the check keeps listeners from piling up
    // on the button.
    if (!close || close->HasClickListeners()) return;
    close->AddClickListener([weak] {
      if (auto p = weak.lock()) p->Close();
    });
  };

  const bool showInterstitial = now.showing == HouseAdProvider::Showing::Interstitial;
  if (UIComponent* ad = Present(interstitial, "HouseInterstitial", kAdOrder, showInterstitial)) {
    ad->SetSize(width, height);
    wireClose(ad);
    SetText(ad, "timer", Seconds(HouseAdProvider::kInterstitialCloseableAfter - now.elapsed));
    SetVisible(ad, "timer", !now.closeable);
    SetVisible(ad, "timerBg", !now.closeable);
    SetVisible(ad, "closeButton", now.closeable);
  }

  const bool showRewarded = now.showing == HouseAdProvider::Showing::Rewarded;
  if (UIComponent* ad = Present(rewarded, "HouseRewarded", kAdOrder, showRewarded)) {
    ad->SetSize(width, height);
    wireClose(ad);
    SetText(ad, "timer", Seconds(HouseAdProvider::kRewardAfter - now.elapsed));
    // The countdown gives way to the reward once it is earned, whereas the close button below
    // stays visible throughout.
    SetVisible(ad, "timer", !now.rewardEarned);
    SetVisible(ad, "timerRing", !now.rewardEarned);
    SetVisible(ad, "reward", now.rewardEarned);
    SetVisible(ad, "closeButton", true);
  }
}

}  // namespace huebox
