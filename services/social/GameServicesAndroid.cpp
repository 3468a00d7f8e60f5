/*
 * Signs the player in to the platform's game services, reports a level as a score and opens the
 * leaderboard UI. ShowLeaderboard opens the UI at once when signed in; otherwise it hands the rest
 * of its work to Authenticate as the completion, which OnSignedIn runs after a successful answer.
 * While that answer is pending, a second request is dropped together with its completion.
 */
#include "services/social/GameServicesAndroid.h"

#include "engine/core/Log.h"
#include "engine/core/WeakRef.h"
#include "engine/social/GameServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/social/GameServicesIds.h"

namespace huebox {

namespace {
constexpr const char* kLevelIdKey = "level_id";
}

bool GameServicesAndroid::Authenticated() const { return engine::social::Client().IsAuthenticated(); }

void GameServicesAndroid::Authenticate(std::function<void()> completion) {
  if (Authenticated() || authenticating) {
    engine::Debug::LogWarning("Ignoring repeated call to Authenticate().");
    return;
  }
  engine::social::GameServicesClient& client = engine::social::Client();
  client.Activate();
  // Set before the request goes out, so an answer arriving during the call itself still ends with
  // the flag cleared.
  authenticating = true;
  // The answer comes on a later frame; the component may be gone by then.
  engine::WeakRef<GameServicesAndroid> self(this);
  client.Authenticate([self, completion = std::move(completion)](bool success, const std::string& error) {
    if (GameServicesAndroid* services = self.Get()) services->OnSignedIn(success, error, completion);
  });
}

void GameServicesAndroid::OnSignedIn(bool success, const std::string& error, const std::function<void()>& completion) {
  // Cleared on failure too, or one failed sign-in would block every later attempt.
  authenticating = false;
  if (!success) {
    engine::Debug::LogWarning("#GameServicesAndroid::Authenticate, sign-in failed: " + error);
    return;
  }
  engine::Debug::Log("Login successful!");
  if (completion) completion();
}

void GameServicesAndroid::PostScore(std::int32_t score) {
  if (!Authenticated()) return;
  engine::social::Client().ReportScore(static_cast<std::int64_t>(score), GameServicesIds::leaderboard_level_rank(),
                                       [](bool) {});
}

void GameServicesAndroid::ShowLeaderboard() {
  if (Authenticated()) {
    engine::social::Client().ShowLeaderboardUI();
    return;
  }
  Authenticate([this] {
    // Only read: a player who never played keeps no stored level.
    const int levelId = engine::PlayerPrefs::GetInt(kLevelIdKey, 0);
    // No stored level reads as 0 and posts nothing. The predicate is tested first because calling
    // an empty std::function throws.
    if (levelId > 0 && levelExists && levelExists(levelId)) PostScore(levelId);
    engine::social::Client().ShowLeaderboardUI();
  });
}

}  // namespace huebox
