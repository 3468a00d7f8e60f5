// The desktop's game services: sign-in on a later frame, best scores kept in
// SQLite across runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/social/LocalGameServices.h"
#include "engine/social/SocialSystem.h"
#include "tests/support/TestWorld.h"

namespace {

// Takes the local game services through sign-in and score keeping in a scratch folder. FreshFolder
// empties that folder first, so no best score from an earlier run can satisfy a check.
// Authenticate and ReportScore hand their answers to callbacks, and each test calls Poll before it
// looks at them. The first test then opens a second services object on the same folder, which has
// to find the scores on disk.
std::filesystem::path FreshFolder(const std::string& name) {
  const char* base = std::getenv("HUEBOX_TEST_TMP");
  auto folder = std::filesystem::path(base ? base : "/tmp") / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(LocalGameServices, SignsInOnALaterFrameAndKeepsTheBestScore) {
  const auto folder = FreshFolder("social");
  {
    testing_support::TestWorld t;
    engine::social::LocalGameServices services(folder);
    bool answered = false;
    services.Authenticate([&](bool ok, const std::string& error) {
      answered = true;
      EXPECT_FALSE(ok);
      EXPECT_FALSE(error.empty());
    });
    services.Poll();
    EXPECT_TRUE(answered);  // not activated: refused

    services.Activate();
    bool signedIn = false;
    services.Authenticate([&](bool ok, const std::string&) { signedIn = ok; });
    // Asked before Poll on purpose: the request alone must not sign the player in.
    EXPECT_FALSE(services.IsAuthenticated());
    services.Poll();
    EXPECT_TRUE(signedIn);
    EXPECT_FALSE(services.PlayerName().empty());
    // The best score stands in the middle, so a store keeping the first (5) or the last (9) fails;
    // three reports still give one entry.
    for (std::int64_t score : {5, 12, 9}) services.ReportScore(score, "board", nullptr);
    services.ReportScore(3, "other", nullptr);
    services.Poll();
    const auto top = services.TopScores("board", 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 12);
  }
  engine::social::LocalGameServices again(folder);
  again.Activate();
  again.Authenticate(nullptr);
  again.Poll();
  EXPECT_EQ(again.TopScores("board", 10).at(0).score, 12);  // kept across runs
  EXPECT_EQ(again.TopScores("other", 10).at(0).score, 3);
}

TEST(LocalGameServices, ScoresOfASignedOutPlayerAreNotKept) {
  const auto folder = FreshFolder("social-out");
  engine::social::LocalGameServices services(folder);
  // Starts as true, so the check passes only if the callback really ran with false.
  bool reported = true;
  services.ReportScore(4, "board", [&](bool ok) { reported = ok; });
  services.Poll();
  EXPECT_FALSE(reported);
  EXPECT_TRUE(services.TopScores("board", 10).empty());
}

}  // namespace
