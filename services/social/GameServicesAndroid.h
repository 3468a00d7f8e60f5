// The game's leaderboard and sign-in over the platform's game services. No
// sign-in happens at start-up: the first press of the leaderboard button signs
// the player in, posts the stored next level and opens the leaderboard. Scores
// of levels won while signed out are neither posted nor kept for later.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/GlobalMonoSingleton.h"

namespace huebox {

class GameServicesAndroid : public TamberGameFramework::GlobalMonoSingleton<GameServicesAndroid> {
 public:
  // Answers whether the level list has a level with this ID. The game sets it
  // at start-up; until then no stored level is posted on sign-in.
  using LevelExists = std::function<bool(int levelId)>;

  bool Authenticated() const;
  // Signs in; completion runs only once the sign-in has succeeded.
  void Authenticate(std::function<void()> completion);
  void PostScore(std::int32_t score);
  void ShowLeaderboard();

  void SetLevelExists(LevelExists predicate) { levelExists = std::move(predicate); }
  bool IsAuthenticating() const { return authenticating; }

 private:
  void OnSignedIn(bool success, const std::string& error, const std::function<void()>& completion);

  bool authenticating = false;
  LevelExists levelExists;
};

}  // namespace huebox
