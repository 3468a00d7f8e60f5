#include "engine/ads/HouseAds.h"

#include <algorithm>
#include <utility>

namespace engine::ads {

struct HouseAdProvider::Slot {
  Showing kind = Showing::None;  // None stands for a banner
  std::weak_ptr<InterstitialAd> interstitial;
  std::weak_ptr<RewardedAd> rewarded;
  std::weak_ptr<BannerView> banner;
  std::atomic<bool> loaded{false};
  std::atomic<bool> destroyed{false};
};

namespace {

using Slot = HouseAdProvider::Slot;

// Runs one of an ad's events if the ad still exists and was not destroyed.
template <class Ad, class Member>
void Fire(const std::weak_ptr<Ad>& weak, const Slot& slot, Member member) {
  auto ad = weak.lock();
  if (!ad || slot.destroyed) return;
  if (auto& callback = (*ad).*member) callback();
}

template <class Ad>
void FireFailed(const std::weak_ptr<Ad>& weak, const Slot& slot, const std::string& error) {
  auto ad = weak.lock();
  if (!ad || slot.destroyed) return;
  if (ad->OnAdFailedToLoad) ad->OnAdFailedToLoad(error);
}

class HouseInterstitial final : public InterstitialAd {
 public:
  HouseInterstitial(std::weak_ptr<HouseAdProvider> provider, std::shared_ptr<Slot> slot)
      : provider(std::move(provider)), slot(std::move(slot)) {}
  void LoadAd(const AdRequest&) override {
    if (auto p = provider.lock()) p->Load(slot);
  }
  bool IsLoaded() const override { return slot->loaded && !slot->destroyed; }
  void Show() override {
    if (auto p = provider.lock(); p && IsLoaded()) p->Present(slot);
  }
  void Destroy() override { slot->destroyed = true; }

 private:
  std::weak_ptr<HouseAdProvider> provider;
  std::shared_ptr<Slot> slot;
};

class HouseRewarded final : public RewardedAd {
 public:
  HouseRewarded(std::weak_ptr<HouseAdProvider> provider, std::shared_ptr<Slot> slot)
      : provider(std::move(provider)), slot(std::move(slot)) {}
  void LoadAd(const AdRequest&) override {
    if (auto p = provider.lock()) p->Load(slot);
  }
  bool IsLoaded() const override { return slot->loaded; }
  void Show() override {
    if (auto p = provider.lock(); p && IsLoaded()) p->Present(slot);
  }

 private:
  std::weak_ptr<HouseAdProvider> provider;
  std::shared_ptr<Slot> slot;
};

class HouseBanner final : public BannerView {
 public:
  HouseBanner(std::weak_ptr<HouseAdProvider> provider, std::shared_ptr<Slot> slot)
      : provider(std::move(provider)), slot(std::move(slot)) {}
  ~HouseBanner() override { Destroy(); }
  void LoadAd(const AdRequest&) override {
    if (auto p = provider.lock()) p->Load(slot);
  }
  void Destroy() override {
    if (slot->destroyed.exchange(true)) return;
    if (auto p = provider.lock()) p->SetBannerVisible(false);
  }

 private:
  std::weak_ptr<HouseAdProvider> provider;
  std::shared_ptr<Slot> slot;
};

}  // namespace

namespace {
std::atomic<bool> frameClockDefault{false};
}  // namespace

void HouseAdProvider::SetFrameClockDefault(bool value) { frameClockDefault = value; }

void HouseAdProvider::UseFrameClock(bool value) {
  {
    std::lock_guard guard(lock);
    frameClock = value;
  }
  wake.notify_all();
}

HouseAdProvider::HouseAdProvider(AdFill fill, std::uint32_t seed, float loadDelay)
    : fill(fill), loadDelay(loadDelay), random(seed), frameClock(frameClockDefault.load()) {
  worker = std::thread([this] { Run(); });
}

HouseAdProvider::~HouseAdProvider() {
  {
    std::lock_guard guard(lock);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void HouseAdProvider::Initialize(AdCallback onInitialized) { Post(std::move(onInitialized), 0.1f); }

std::shared_ptr<InterstitialAd> HouseAdProvider::CreateInterstitial(const std::string&) {
  auto slot = std::make_shared<Slot>();
  slot->kind = Showing::Interstitial;
  auto ad = std::make_shared<HouseInterstitial>(weak_from_this(), slot);
  slot->interstitial = ad;
  return ad;
}

std::shared_ptr<RewardedAd> HouseAdProvider::CreateRewarded(const std::string&) {
  auto slot = std::make_shared<Slot>();
  slot->kind = Showing::Rewarded;
  auto ad = std::make_shared<HouseRewarded>(weak_from_this(), slot);
  slot->rewarded = ad;
  return ad;
}

std::shared_ptr<BannerView> HouseAdProvider::CreateBanner(const std::string&, AdSize, AdPosition) {
  auto slot = std::make_shared<Slot>();
  auto ad = std::make_shared<HouseBanner>(weak_from_this(), slot);
  slot->banner = ad;
  return ad;
}

bool HouseAdProvider::NextLoadFills() {
  switch (fill.load()) {
    case AdFill::Always: return true;
    case AdFill::None: return false;
    case AdFill::Flaky: {
      std::lock_guard guard(lock);
      return std::uniform_int_distribution<int>(0, 1)(random) == 1;
    }
  }
  return true;
}

void HouseAdProvider::Load(const std::shared_ptr<Slot>& slot) {
  Post(
      [this, slot] {
        if (slot->destroyed) return;
        const bool filled = NextLoadFills();
        slot->loaded = filled;
        if (slot->kind == Showing::Interstitial) {
          filled ? Fire(slot->interstitial, *slot, &InterstitialAd::OnAdLoaded)
                 : FireFailed(slot->interstitial, *slot, "No fill");
        } else if (slot->kind == Showing::Rewarded) {
          filled ? Fire(slot->rewarded, *slot, &RewardedAd::OnAdLoaded) : FireFailed(slot->rewarded, *slot, "No fill");
        } else {
          if (filled) SetBannerVisible(true);
          filled ? Fire(slot->banner, *slot, &BannerView::OnAdLoaded) : FireFailed(slot->banner, *slot, "No fill");
        }
      },
      loadDelay);
}

void HouseAdProvider::Present(const std::shared_ptr<Slot>& slot) {
  {
    std::lock_guard guard(lock);
    if (shown) return;  // one ad on screen at a time
    slot->loaded = false;
    shown = slot;
    shownElapsed = 0.0f;
    rewardSent = false;
  }
  if (slot->kind == Showing::Interstitial)
    Post([slot] { Fire(slot->interstitial, *slot, &InterstitialAd::OnAdOpening); });
}

void HouseAdProvider::Update(float realDelta) {
  if (frameClock) {
    // The worker runs jobs only while this waits, so the game sees them at the same frame every run.
    std::unique_lock guard(lock);
    frameNow += double(realDelta);
    DrainDueJobs(guard);
  }
  bool earn = false;
  bool close = false;
  std::shared_ptr<Slot> slot;
  {
    std::lock_guard guard(lock);
    if (!shown) return;
    slot = shown;
    shownElapsed += realDelta;
    if (slot->kind == Showing::Rewarded && shownElapsed >= kRewardAfter && !rewardSent) {
      rewardSent = true;
      earn = true;
    }
    const float closeAt = slot->kind == Showing::Rewarded ? kRewardAfter : kInterstitialCloseableAfter;
    close = autoClose && shownElapsed >= closeAt;
  }
  if (earn) Post([slot] { Fire(slot->rewarded, *slot, &RewardedAd::OnUserEarnedReward); });
  if (close) Close();
}

void HouseAdProvider::Close() {
  std::shared_ptr<Slot> slot;
  {
    std::lock_guard guard(lock);
    if (!shown) return;
    if (shown->kind == Showing::Interstitial && shownElapsed < kInterstitialCloseableAfter) return;
    slot = std::exchange(shown, nullptr);
  }
  if (slot->kind == Showing::Interstitial) {
    Post([slot] { Fire(slot->interstitial, *slot, &InterstitialAd::OnAdClosed); });
  } else {
    Post([slot] { Fire(slot->rewarded, *slot, &RewardedAd::OnAdClosed); });
  }
}

HouseAdProvider::Presentation HouseAdProvider::Current() const {
  std::lock_guard guard(lock);
  Presentation p;
  p.bannerVisible = bannerVisible;
  if (!shown) return p;
  p.showing = shown->kind;
  p.elapsed = shownElapsed;
  p.closeable = shown->kind == Showing::Rewarded || shownElapsed >= kInterstitialCloseableAfter;
  p.rewardEarned = rewardSent;
  return p;
}

void HouseAdProvider::SetBannerVisible(bool visible) {
  std::lock_guard guard(lock);
  bannerVisible = visible;
}

void HouseAdProvider::Post(std::function<void()> job, float delaySeconds) {
  const auto due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<float>(delaySeconds));
  {
    std::lock_guard guard(lock);
    const double frameDue = frameNow + double(delaySeconds);
    // Keep jobs in due order; equal times keep the order they were posted in.
    const auto at =
        frameClock ? std::upper_bound(jobs.begin(), jobs.end(), frameDue,
                                      [](double t, const Job& j) { return t < j.frameDue; })
                   : std::upper_bound(jobs.begin(), jobs.end(), due, [](auto t, const Job& j) { return t < j.due; });
    jobs.insert(at, Job{due, frameDue, std::move(job)});
  }
  wake.notify_all();
}

bool HouseAdProvider::WaitForDueJob(std::unique_lock<std::mutex>& guard) {
  if (jobs.empty() || (frameClock && !(draining && FrontDueByFrames()))) {
    wake.wait(guard);
    return false;
  }
  if (frameClock) return true;
  if (wake.wait_until(guard, jobs.front().due) == std::cv_status::no_timeout &&
      std::chrono::steady_clock::now() < jobs.front().due) {
    return false;  // woken early: look again
  }
  return !jobs.empty() && std::chrono::steady_clock::now() >= jobs.front().due;
}

void HouseAdProvider::Run() {
  std::unique_lock guard(lock);
  while (true) {
    if (stopping) return;
    if (!WaitForDueJob(guard) || stopping || jobs.empty()) continue;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    ++running;
    guard.unlock();
    if (job.run) job.run();
    guard.lock();
    --running;
    wake.notify_all();
  }
}

void HouseAdProvider::DrainDueJobs(std::unique_lock<std::mutex>& guard) {
  if (!FrontDueByFrames() && running == 0) return;
  draining = true;
  wake.notify_all();
  wake.wait(guard, [this] { return stopping || (!FrontDueByFrames() && running == 0); });
  draining = false;
}

void HouseAdProvider::Flush() {
  std::unique_lock guard(lock);
  if (frameClock) return DrainDueJobs(guard);
  wake.wait(guard, [this] { return (jobs.empty() && running == 0) || stopping; });
}

// --- the provider in use ---

namespace {
std::mutex providerLock;
std::shared_ptr<AdProvider>& Installed() {
  static std::shared_ptr<AdProvider> provider;
  return provider;
}
}  // namespace

AdProvider& Provider() {
  std::lock_guard guard(providerLock);
  if (!Installed()) Installed() = std::make_shared<HouseAdProvider>();
  return *Installed();
}

void UseFrameClockForHouseAds(bool value) {
  HouseAdProvider::SetFrameClockDefault(value);
  std::lock_guard guard(providerLock);
  if (auto* house = dynamic_cast<HouseAdProvider*>(Installed().get())) house->UseFrameClock(value);
}

void SetProvider(std::shared_ptr<AdProvider> provider) {
  std::lock_guard guard(providerLock);
  Installed() = std::move(provider);
}

}  // namespace engine::ads
