// The game-services SDK as the game sees it: sign-in of the local user, score
// reports to a leaderboard and the leaderboard screen. Answers arrive on the
// main thread on a later frame, as the platform's do.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::social {

struct LeaderboardEntry {
  std::string player;
  std::int64_t score = 0;
  std::string date;  // "yyyy-MM-dd HH:mm:ss", local time
};

class GameServicesClient {
 public:
  using SignInCallback = std::function<void(bool success, const std::string& error)>;
  using ReportCallback = std::function<void(bool success)>;
  virtual ~GameServicesClient() = default;

  // Builds the default client configuration, initialises the platform with
  // it and makes it the active social platform.
  virtual void Activate() = 0;
  virtual void Authenticate(SignInCallback done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) = 0;
  virtual void ShowLeaderboardUI() = 0;
  // Runs the answers that are due; the world's social system calls it every frame.
  virtual void Poll() = 0;
};

GameServicesClient& Client();
void SetClient(std::shared_ptr<GameServicesClient> client);

}  // namespace engine::social
