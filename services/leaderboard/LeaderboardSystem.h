// The online leaderboard, a system of the application's registry. With a
// server configured ("leaderboard.server" in the build settings, or
// SetServerOverride from the command line) it registers the player once,
// posts each won level and, when asked, fetches the global top and the
// player's own rank. Without a server, or once the server could not be
// reached, its offline handlers answer and the board stays local. Nothing
// here waits: answers arrive on later frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/net/HttpBaseSystem.h"

namespace huebox {

class LeaderboardSystem final : public TamberGameFramework::HttpBaseSystem<LeaderboardSystem> {
 public:
  static constexpr const char* kServerSetting = "leaderboard.server";
  static constexpr int kTopCount = 10;
  // After a failed exchange the board stays local this long before the server is tried again.
  static constexpr double kRetryAfterSeconds = 60.0;

  struct Row {
    std::int64_t rank = 0;
    std::string name;
    int level = 0;
    bool own = false;
  };

  // Used instead of the setting when not empty ("http://host:port").
  static void SetServerOverride(std::string url);
  // "http://host:port" or "host:port" into its parts; false when it is neither.
  static bool ParseServer(const std::string& url, std::string& host, int& port);

  TamberGameFramework::BaseSystem* Init() override;
  void RegisterMsgHandlers() override;
  void RegisterOfflineHandlers() override;
  void Start() override;

  // A won level, for the server's board.
  void PostLevel(int level);
  // Fetches the top and the player's rank again (when the card opens).
  void RefreshBoard();

  bool HasServer() const { return !host.empty(); }
  // True once the server's top has arrived and the server was not lost since.
  bool HasGlobalBoard() const { return globalBoard && !doOffline; }
  const std::vector<Row>& Top() const { return top; }
  const std::optional<Row>& Own() const { return own; }
  // Goes up with every change of Top or Own.
  std::uint64_t Revision() const { return revision; }
  std::int64_t PlayerId() const { return playerId; }

 private:
  void Register();
  void SendPost(int level);
  void GoOffline();
  void ComeBackOnline();
  bool Registered() const { return playerId > 0; }
  void OnRegistered(TamberGameFramework::NetworkResponse& response);
  void OnPosted(TamberGameFramework::NetworkResponse& response);
  void OnTop(TamberGameFramework::NetworkResponse& response);
  void OnAround(TamberGameFramework::NetworkResponse& response);
  void OnBadToken(TamberGameFramework::NetworkResponse& response);

  std::string host;
  int port = 0;
  std::int64_t playerId = 0;
  std::string token;
  bool registering = false;
  int pendingLevel = 0;
  double offlineSince = -1.0;
  bool globalBoard = false;
  std::vector<Row> top;
  std::optional<Row> own;
  std::uint64_t revision = 0;
};

}  // namespace huebox
