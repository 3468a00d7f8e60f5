/*
 * Hands out ads that are thin handles over a shared Slot, and plays them through one provider.
 * Loading and showing go from the handle to the provider, which queues every event as a job in due
 * order. The queue is drained by the worker in Run, or by Update when frames pace the ads. One
 * mutex guards the queue, the ad on screen and its clock; jobs run with it released, because they
 * and the game's handlers call back into methods that take it. The installed provider has a mutex
 * of its own.
 */
#include "engine/ads/HouseAds.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"

namespace engine::ads {

// The state of one ad, owned by the ad object and by the jobs queued for it, so a job can still
// read it after the game lets the ad go. The pointers back to the ad are weak: an ad owns its
// slot, and a strong pointer would keep both alive for ever.
struct HouseAdProvider::Slot {
  Showing kind = Showing::None;  // None stands for a banner
  std::weak_ptr<InterstitialAd> interstitial;
  std::weak_ptr<RewardedAd> rewarded;
  std::weak_ptr<BannerView> banner;
  // Atomic because the game reads these flags on its own thread while the worker changes or checks
  // them.
  std::atomic<bool> loaded{false};
  std::atomic<bool> destroyed{false};
};

namespace {

using Slot = HouseAdProvider::Slot;

// Runs one of an ad's events if the ad still exists and was not destroyed.
template <class Ad, class Member>
void Fire(const std::weak_ptr<Ad>& weak, const Slot& slot, Member member) {
  // The locked pointer keeps the ad alive until its handler returns, even if the game drops its
  // last reference meanwhile.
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

// Holds the provider weakly, so an ad may outlive it; LoadAd and Show then do nothing.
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
  // Only marks the slot: jobs already queued stay in the queue, see the mark when they run and
  // deliver nothing.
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
    // The exchange lets only the first call hide the banner. The provider has one visibility flag
    // for all banners, so without it an old banner destroyed by hand, then released after a new
    // one appeared, would hide the new one from its destructor.
    if (slot->destroyed.exchange(true)) return;
    if (auto p = provider.lock()) p->SetBannerVisible(false);
  }

 private:
  std::weak_ptr<HouseAdProvider> provider;
  std::shared_ptr<Slot> slot;
};

}  // namespace

HouseAdProvider::HouseAdProvider(AdFill fill, std::uint32_t seed, float loadDelay, Pacing pacing)
    : fill(fill), loadDelay(loadDelay), pacing(pacing), random(seed) {
  // Started in the body, when the members that Run uses have been initialized.
  if (pacing == Pacing::WorkerThread) worker = std::thread([this] { Run(); });
}

// Sets the flag under the lock so that the worker cannot miss it between testing it and going to
// sleep. The join waits for a job in progress; jobs still queued afterwards are discarded without
// running.
HouseAdProvider::~HouseAdProvider() {
  {
    std::lock_guard guard(lock);
    stopping = true;
  }
  wake.notify_all();
  if (worker.joinable()) worker.join();
}

// An empty callback is accepted, since both job loops test a job before they call it.
void HouseAdProvider::Initialize(AdCallback onInitialized) { Post(std::move(onInitialized), 0.1f); }

// The provider must be owned by a shared_ptr: otherwise weak_from_this gives an empty pointer and
// the ad can neither load nor show.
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
  // The slot's kind stays None, which sends Load down its banner branch.
  auto ad = std::make_shared<HouseBanner>(weak_from_this(), slot);
  slot->banner = ad;
  return ad;
}

// Takes the lock for the flaky case, because the random generator is shared state, so callers must
// not hold it. The same seed gives the same series of fills and failures.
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
  // The job holds the provider as a plain pointer, since a strong one in the provider's own queue
  // would make a cycle. Whether the load fills is decided when the job runs, so a SetFill made
  // during the delay counts.
  Post(
      [this, slot] {
        if (slot->destroyed) return;
        const bool filled = NextLoadFills();
        // Set before the event fires, so a handler that calls Show at once finds the ad loaded. A
        // failed load also clears an earlier success.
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

// A refused ad stays loaded and can be shown later; an accepted one is used up and needs another
// load.
void HouseAdProvider::Present(const std::shared_ptr<Slot>& slot) {
  {
    std::lock_guard guard(lock);
    if (shown) return;  // one ad on screen at a time
    slot->loaded = false;
    shown = slot;
    shownElapsed = 0.0f;
    rewardSent = false;
  }
  // Posted after the lock is released, because Post takes the same mutex.
  if (slot->kind == Showing::Interstitial)
    Post([slot] { Fire(slot->interstitial, *slot, &InterstitialAd::OnAdOpening); });
}

void HouseAdProvider::Update(float realDelta) {
  // Runs before the lock is taken, since a handler may show or close an ad. An ad shown by such a
  // handler already counts this frame's time.
  if (pacing == Pacing::Frames) RunDuePacedJobs(realDelta);
  bool earn = false;
  bool close = false;
  std::shared_ptr<Slot> slot;
  {
    std::lock_guard guard(lock);
    if (!shown) return;
    slot = shown;
    shownElapsed += realDelta;
    // rewardSent keeps the reward to one per showing. With automatic closing, a rewarded ad at 4.9
    // s and a frame of 0.2 s reaches 5.1 s, so it both earns and closes in this call.
    if (slot->kind == Showing::Rewarded && shownElapsed >= kRewardAfter && !rewardSent) {
      rewardSent = true;
      earn = true;
    }
    const float closeAt = slot->kind == Showing::Rewarded ? kRewardAfter : kInterstitialCloseableAfter;
    close = autoClose && shownElapsed >= closeAt;
  }
  // The reward is posted before the close, and equal due times keep their order, so the game hears
  // of the reward first. When paced by frames, both events arrive in the next Update.
  if (earn) Post([slot] { Fire(slot->rewarded, *slot, &RewardedAd::OnUserEarnedReward); });
  if (close) Close();
}

void HouseAdProvider::Close() {
  std::shared_ptr<Slot> slot;
  {
    std::lock_guard guard(lock);
    if (!shown) return;
    if (shown->kind == Showing::Interstitial && shownElapsed < kInterstitialCloseableAfter) return;
    // Taking the ad out under the lock means that only one of several callers closes it. It also
    // stops Update's clock, so a rewarded ad closed early can no longer earn.
    slot = std::exchange(shown, nullptr);
  }
  if (slot->kind == Showing::Interstitial) {
    Post([slot] { Fire(slot->interstitial, *slot, &InterstitialAd::OnAdClosed); });
  } else {
    Post([slot] { Fire(slot->rewarded, *slot, &RewardedAd::OnAdClosed); });
  }
}

// Copies everything under one lock, so the fields describe the same moment.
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

// Moves the due jobs out first and runs them unlocked. With the clock at 0, a load due at 0.25 and
// frames of 0.1 s finishes on the third call, at 0.3. A job posted by one of these jobs waits for
// a later call, even without a delay.
void HouseAdProvider::RunDuePacedJobs(float realDelta) {
  std::vector<Job> due;  // empty on most frames, and then it allocates nothing
  {
    std::lock_guard guard(lock);
    pacedClock += realDelta;
    while (!jobs.empty() && jobs.front().pacedDue <= pacedClock) {
      due.push_back(std::move(jobs.front()));
      jobs.pop_front();
    }
  }
  for (Job& job : due) {
    if (job.run) job.run();
  }
}

void HouseAdProvider::Post(std::function<void()> job, float delaySeconds) {
  if (pacing == Pacing::Frames) {
    std::lock_guard guard(lock);
    const double due = pacedClock + delaySeconds;
    // Inserts after jobs with the same due time, so events posted together are delivered in the
    // order they were posted.
    const auto at =
        std::upper_bound(jobs.begin(), jobs.end(), due, [](double t, const Job& j) { return t < j.pacedDue; });
    jobs.insert(at, Job{{}, due, std::move(job)});
    return;
  }
  const auto due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<float>(delaySeconds));
  {
    std::lock_guard guard(lock);
    // Keep jobs in due order; equal times keep the order they were posted in.
    const auto at = std::upper_bound(jobs.begin(), jobs.end(), due, [](auto t, const Job& j) { return t < j.due; });
    jobs.insert(at, Job{due, 0.0, std::move(job)});
  }
  // The new job may be due before the one the worker is waiting for, so it has to look at the
  // queue again.
  wake.notify_all();
}

void HouseAdProvider::Run() {
  std::unique_lock guard(lock);
  while (true) {
    if (stopping) return;
    if (jobs.empty()) {
      wake.wait(guard);
      continue;
    }
    if (wake.wait_until(guard, jobs.front().due) == std::cv_status::no_timeout &&
        std::chrono::steady_clock::now() < jobs.front().due) {
      continue;  // woken early: look again
    }
    // The wait released the lock, so the queue may have changed; the front is tested afresh before
    // it is taken.
    if (jobs.empty() || std::chrono::steady_clock::now() < jobs.front().due) continue;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    // Counted before unlocking, so Flush does not take an empty queue for finished work while this
    // job still runs.
    ++running;
    guard.unlock();
    if (job.run) job.run();
    guard.lock();
    --running;
    // Wakes Flush, which waits on the same condition variable.
    wake.notify_all();
  }
}

// Waits for delayed jobs too, and for those that jobs post in turn. Calling it from an ad event on
// the worker would block, as that job itself counts as running.
void HouseAdProvider::Flush() {
  if (pacing == Pacing::Frames) return;  // the frames deliver them
  std::unique_lock guard(lock);
  wake.wait(guard, [this] { return (jobs.empty() && running == 0) || stopping; });
}

namespace {
std::atomic<HouseAdProvider::Pacing> defaultPacing{HouseAdProvider::kDefaultPacing};
}  // namespace

// Affects only default providers made afterwards; an existing one keeps its pacing.
void HouseAdProvider::SetDefaultPacing(Pacing value) { defaultPacing = value; }
HouseAdProvider::Pacing HouseAdProvider::DefaultPacing() { return defaultPacing.load(); }

// --- the provider in use ---

namespace {
std::mutex providerLock;
// Call with providerLock held. The pointer lives inside the function so that it exists at first
// use, whatever the order of static initialization.
std::shared_ptr<AdProvider>& Installed() {
  static std::shared_ptr<AdProvider> provider;
  return provider;
}
}  // namespace

// The house provider made for a world (its loaded ads, its pacing) is let go
// when that world ends, so the next world starts with a new one.
std::shared_ptr<AdProvider> Provider() {
  std::lock_guard guard(providerLock);
  if (!Installed()) {
    Installed() = std::make_shared<HouseAdProvider>(AdFill::Always, 1, HouseAdProvider::kDefaultLoadDelay,
                                                    HouseAdProvider::DefaultPacing());
    if (World* world = World::CurrentOrNull()) {
      // The weak pointer does not prolong the provider's life, and the comparison below leaves
      // alone a provider that SetProvider has put in its place.
      world->AtEnd([made = std::weak_ptr<AdProvider>(Installed())] {
        std::shared_ptr<AdProvider> dropped;  // ends outside the lock: its worker may ask for the provider
        std::lock_guard endGuard(providerLock);
        if (Installed() == made.lock()) dropped = std::move(Installed());
      });
    }
  }
  return Installed();
}

// After a null provider, the next Provider call makes a new house provider.
void SetProvider(std::shared_ptr<AdProvider> provider) {
  std::lock_guard guard(providerLock);
  Installed() = std::move(provider);
}

}  // namespace engine::ads
