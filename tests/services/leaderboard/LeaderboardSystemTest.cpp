// The online leaderboard's system without a server: its offline handlers
// answer from the local board, later, and nothing goes to the network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/social/LocalGameServices.h"
#include "framework/net/HttpRequest.h"
#include "services/leaderboard/LeaderboardSystem.h"
#include "services/social/GameServicesIds.h"
#include "tests/support/TestWorld.h"

namespace {

using huebox::LeaderboardSystem;

TEST(LeaderboardSystem, ServerAddresses) {
  // Host and port are compared only for accepted addresses; in the refused rows they are fillers.
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
  };
  // The scheme may be missing and a lone slash may follow the port, but a longer path is refused.
  // The port is required, must be all digits and lie from 1 to 65535, so 0, 65536 and 8x fail. An
  // empty host fails too.
  const Case cases[] = {
      {"http://127.0.0.1:8750", true, "127.0.0.1", 8750}, {"board.example:80/", true, "board.example", 80},
      {"http://board.example", false, "", 0},             {"http://h:0", false, "", 0},
      {"http://h:65536", false, "", 0},                   {"http://h:80/path", false, "", 0},
      {":80", false, "", 0},                              {"http://h:8x", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(LeaderboardSystem::ParseServer(c.url, host, port), c.ok) << c.url;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

TEST(LeaderboardSystem, WithoutAServerTheLocalBoardAnswersHalfASecondLater) {
  testing_support::TestWorld t;
  testing_support::LogCapture log;
  const char* base = std::getenv("HUEBOX_TEST_TMP");
  const auto folder = std::filesystem::path(base ? base : "/tmp") / "leaderboard-system-offline";
  // Scores left by an earlier run are removed, so that the 17 reported below is the only entry the
  // board can show.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto local = std::make_shared<engine::social::LocalGameServices>(folder);
  engine::social::SetClient(local);
  local->Activate();
  local->Authenticate(nullptr);
  local->Poll();
  local->ReportScore(17, huebox::GameServicesIds::leaderboard_level_rank(), nullptr);
  local->Poll();

  // The override has to be in place before Init, which reads the address, logs that it is unusable
  // and leaves the system without a server.
  LeaderboardSystem::SetServerOverride("not a server");
  LeaderboardSystem system;
  system.Init();
  system.Start();
  EXPECT_TRUE(log.Contains("#LeaderboardSystem::Init, not a server address: not a server"));
  EXPECT_FALSE(system.HasServer());
  EXPECT_TRUE(system.DoOffline());

  system.PostLevel(17);
  system.RefreshBoard();
  // Four steps of 0.1 s make 0.4 s, still short of the half second. Three more bring it to 0.7 s,
  // and the answer must be there.
  t.Step(4, 0.1f);
  EXPECT_TRUE(system.Top().empty()) << "not before the offline delay";
  t.Step(3, 0.1f);
  ASSERT_EQ(system.Top().size(), 1u);
  EXPECT_EQ(system.Top()[0].level, 17);
  // The entry carries the local player's name, which shows that it came from the local board.
  EXPECT_EQ(system.Top()[0].name, local->PlayerName());
  EXPECT_FALSE(system.HasGlobalBoard());
  EXPECT_FALSE(system.Own());
  EXPECT_TRUE(t.world().FindObjectsOfType<TamberGameFramework::HttpRequest>(true).empty()) << "no traffic";
  EXPECT_FALSE(log.Contains("#NetworkController::Request"));

  // The system is disposed of while the local client is still set. The override and the client are
  // set outside the test world, so they are reset here by hand to keep them from reaching later
  // tests.
  system.Dispose();
  LeaderboardSystem::SetServerOverride("");
  engine::social::SetClient(nullptr);
}

}  // namespace
