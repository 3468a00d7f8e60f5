// The desktop's game services: the local player is the system user, signed in
// on request; scores are kept in SQLite in the data folder ("leaderboard.db"),
// the best per player and leaderboard; the leaderboard screen is drawn by the
// game from TopScores while LeaderboardVisible is set.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>

#include "engine/social/GameServices.h"

struct sqlite3;

namespace engine::social {

class LocalGameServices final : public GameServicesClient {
 public:
  explicit LocalGameServices(std::filesystem::path folder);
  ~LocalGameServices() override;

  void Activate() override;
  void Authenticate(SignInCallback done) override;
  bool IsAuthenticated() const override { return signedIn; }
  void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) override;
  void ShowLeaderboardUI() override;
  void Poll() override;

  std::vector<LeaderboardEntry> TopScores(const std::string& leaderboardId, int count) const;
  // Goes up with every accepted report, so a screen showing TopScores knows
  // to read them again (a report can land while the screen is open).
  std::uint64_t ScoreRevision() const { return scoreRevision; }
  const std::string& PlayerName() const { return player; }
  bool LeaderboardVisible() const { return leaderboardVisible; }
  void HideLeaderboardUI() { leaderboardVisible = false; }

 private:
  bool OpenStore();
  bool OpenReadOnly(const std::filesystem::path& path);
  void Later(std::function<void()> answer);

  std::filesystem::path folder;
  sqlite3* db = nullptr;
  std::string player;
  bool activated = false;
  bool signedIn = false;
  bool leaderboardVisible = false;
  std::uint64_t scoreRevision = 0;
  std::deque<std::function<void()>> answers;
};

}  // namespace engine::social
