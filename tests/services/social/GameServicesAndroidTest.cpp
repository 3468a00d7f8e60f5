// Sign-in, score posts and the leaderboard button over a scripted
// game-services client.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/social/GameServicesAndroid.h"
#include "services/social/GameServicesIds.h"
#include "tests/support/ScriptedGameServices.h"
#include "tests/support/TestWorld.h"

using huebox::GameServicesAndroid;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::ScriptedGameServices;
using Report = ScriptedGameServices::Report;

namespace {

// Ids 1 to 606 count as existing levels, so kLevelCount + 1 = 607 is the first id past the end
// that the cases below try.
constexpr int kLevelCount = 606;

// Member order matters: t is built first and destroyed last, so the log listener goes before the
// world does. The client is shared with the engine, which lets a test read its counters after the
// engine has used it. The services pointer is only borrowed; it dies with its scene object.
struct Services : testing::Test {
  testing_support::TestWorld t;
  testing_support::LogCapture log;
  std::shared_ptr<ScriptedGameServices> client = std::make_shared<ScriptedGameServices>();
  GameServicesAndroid* services = nullptr;

  // Preferences are cleared first because a level_id left behind would turn into an extra score
  // post during a sign-in from the leaderboard button. The scripted client is in place before the
  // service is fetched, so the service meets no other one.
  void SetUp() override {
    engine::PlayerPrefs::DeleteAll();
    engine::social::SetClient(client);
    services = GameServicesAndroid::Get();
    ASSERT_TRUE(services);
    services->SetLevelExists([](int id) { return id >= 1 && id <= kLevelCount; });
  }
  // Runs while t still holds the world, so the client is uninstalled before the world is torn
  // down.
  void TearDown() override {
    engine::social::SetClient(nullptr);
    engine::PlayerPrefs::DeleteAll();
  }
  // Keeps the order of logging, so callers can match a whole sequence of messages of one type.
  std::vector<std::string> Messages(engine::LogType type) const {
    std::vector<std::string> out;
    for (const auto& record : log.Records()) {
      if (record.type == type) out.push_back(record.message);
    }
    return out;
  }
  // One step is enough only while nextSignIn has its default of success on the first poll. The
  // assertion leaves this helper, not the calling test, which runs on after a failure.
  void SignIn() {
    services->Authenticate(nullptr);
    t.Step();
    ASSERT_TRUE(services->Authenticated());
  }
  static std::string Board() { return huebox::GameServicesIds::leaderboard_level_rank(); }
};

TEST_F(Services, ASecondSignInWhileOneRunsOrAfterItSucceededIsIgnoredWithAWarning) {
  // Set before the request, because the client copies the answer when asked. The first step takes
  // the polls left from 3 to 2, so the sign-in is still running for the repeated calls; Step(2)
  // brings them to 0.
  client->nextSignIn.afterPolls = 3;
  int completions = 0;
  services->Authenticate([&] { ++completions; });
  EXPECT_TRUE(services->IsAuthenticating());
  t.Step();
  // Adding 100 tells the callbacks apart: a wrongly run second completion would give 101, not 1.
  services->Authenticate([&] { completions += 100; });  // still running
  services->ShowLeaderboard();                          // the button pressed again meanwhile
  EXPECT_EQ(client->activations, 1);
  EXPECT_EQ(client->signInRequests, 1);
  EXPECT_THAT(Messages(engine::LogType::Warning),
              ElementsAre("Ignoring repeated call to Authenticate().", "Ignoring repeated call to Authenticate()."));
  t.Step(2);
  EXPECT_FALSE(services->IsAuthenticating());
  EXPECT_TRUE(services->Authenticated());
  EXPECT_EQ(completions, 1) << "only the first request's completion runs, once";
  EXPECT_EQ(client->leaderboardShows, 0) << "an ignored request does nothing at all";
  EXPECT_THAT(Messages(engine::LogType::Log), testing::Contains("Login successful!"));

  services->Authenticate([&] { completions += 100; });  // already signed in
  t.Step();
  EXPECT_EQ(client->signInRequests, 1);
  EXPECT_EQ(completions, 1);
  // The two warnings from the running sign-in plus one for this call; success must not turn the
  // repeat into a silent one.
  EXPECT_EQ(Messages(engine::LogType::Warning).size(), 3u);
}

TEST_F(Services, AFailedSignInLogsTheErrorRunsNoCompletionAndTheNextPressTriesAgain) {
  // The answer stays in force for later requests until it is replaced, so the leaderboard press
  // further down fails as well.
  client->nextSignIn = {false, "Network error: host unreachable", 1};
  bool completed = false;
  services->Authenticate([&] { completed = true; });
  t.Step();
  EXPECT_FALSE(completed);
  EXPECT_FALSE(services->Authenticated());
  EXPECT_FALSE(services->IsAuthenticating());
  const auto warnings = Messages(engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Network error: host unreachable"));
  EXPECT_THAT(Messages(engine::LogType::Log), testing::Not(testing::Contains("Login successful!")));

  engine::PlayerPrefs::SetInt("level_id", 12);
  services->ShowLeaderboard();  // also failing: nothing is posted or shown
  t.Step();
  EXPECT_THAT(client->reports, IsEmpty());
  EXPECT_EQ(client->leaderboardShows, 0);

  // Back to the defaults: success on the next poll. The request count then reaches 3, made of the
  // direct call, the failed press and this one.
  client->nextSignIn = {};
  services->ShowLeaderboard();
  t.Step();
  EXPECT_EQ(client->signInRequests, 3);
  EXPECT_THAT(client->reports, ElementsAre(Report{12, Board()}));
  EXPECT_EQ(client->leaderboardShows, 1);
}

TEST_F(Services, ScoresArePostedOnlyWhileSignedIn) {
  services->PostScore(5);
  EXPECT_THAT(client->reports, IsEmpty());
  SignIn();
  services->PostScore(6);
  // The largest 32-bit int has to arrive unchanged in the client's 64-bit score.
  services->PostScore(2147483647);
  // This flips only the client's own flag and tells the service nothing. The 8 is held back, and
  // the second sign-in let through, only if the service goes by the client's current state instead
  // of remembering the earlier success.
  client->SignOut();
  services->PostScore(8);  // not kept for a later sign-in either
  SignIn();
  EXPECT_THAT(client->reports, ElementsAre(Report{6, Board()}, Report{2147483647, Board()}));
}

// Of the six rows only 7 and 606 are posted: an absent key, 0, -3 and 607 all fail the level
// check, yet the leaderboard must still open for them.
TEST_F(Services, SigningInFromTheLeaderboardButtonPostsTheStoredLevelWhenTheListHasIt) {
  const struct {
    std::optional<int> stored;
    std::vector<Report> posted;
  } cases[] = {
      {std::nullopt, {}},    {0, {}}, {-3, {}}, {7, {{7, Board()}}}, {kLevelCount, {{kLevelCount, Board()}}},
      {kLevelCount + 1, {}},
  };
  for (const auto& c : cases) {
    const std::string label = c.stored ? std::to_string(*c.stored) : "absent";
    // A client that is already signed in would open the board at once and skip the posting path,
    // so each row needs its own. The service stays the same throughout and must follow the change
    // of client.
    auto fresh = std::make_shared<ScriptedGameServices>();  // a player not signed in yet
    engine::social::SetClient(fresh);
    engine::PlayerPrefs::DeleteAll();
    if (c.stored) engine::PlayerPrefs::SetInt("level_id", *c.stored);
    services->ShowLeaderboard();
    EXPECT_EQ(fresh->leaderboardShows, 0) << label << ": not before the sign-in has answered";
    t.Step();
    EXPECT_EQ(fresh->reports, c.posted) << label;
    EXPECT_EQ(fresh->leaderboardShows, 1) << label;
    // Reading must neither create an absent key through a default value nor remove one whose level
    // is not in the list.
    EXPECT_EQ(engine::PlayerPrefs::HasKey("level_id"), c.stored.has_value())
        << label << ": the preference is only read";
  }
}

// There is no step after the press, so the board must open within the call itself. Level 9 is a
// valid id; that nothing is posted shows the post belongs to the sign-in and not to the button.
TEST_F(Services, TheLeaderboardOfASignedInPlayerOpensAtOnceWithoutPosting) {
  SignIn();
  engine::PlayerPrefs::SetInt("level_id", 9);
  services->ShowLeaderboard();
  EXPECT_EQ(client->leaderboardShows, 1);
  EXPECT_EQ(client->signInRequests, 1);
  EXPECT_THAT(client->reports, IsEmpty());
}

// Level 7 is posted when the list is set, as the table above has it, so here only the missing
// check can hold it back.
TEST_F(Services, WithoutTheLevelListNoStoredLevelIsPosted) {
  services->SetLevelExists(nullptr);
  engine::PlayerPrefs::SetInt("level_id", 7);
  services->ShowLeaderboard();
  t.Step();
  EXPECT_THAT(client->reports, IsEmpty());
  EXPECT_EQ(client->leaderboardShows, 1);
}

TEST_F(Services, AnAnswerThatArrivesAfterTheServiceIsGoneIsDropped) {
  bool completed = false;
  services->Authenticate([&] { completed = true; });
  // The client still holds the callback of the pending request and will call it in the next step.
  // From here on services dangles; neither the rest of the test nor TearDown touches it.
  engine::SceneObject::DestroyImmediate(&services->GetSceneObject());
  t.Step();
  EXPECT_FALSE(completed);
  EXPECT_TRUE(client->IsAuthenticated()) << "the platform signed in; only the game's follow-up is dropped";
}

TEST_F(Services, TheLeaderboardIdIsTheBuildSetting) {
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const auto folder = std::filesystem::path(tmp ? tmp : "/tmp") / "services-leaderboard-id";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto previous = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath(folder);
  // The temporary stream closes at the end of the statement, so the text is on disk before Reload
  // reads it.
  std::ofstream(folder / "settings.json") << R"({"leaderboard.level_rank": "CgkI-account-board"})";
  engine::BuildSettings::Reload();
  SignIn();
  services->PostScore(3);
  EXPECT_THAT(client->reports, ElementsAre(Report{3, "CgkI-account-board"}));
  // The path goes back before the second reload, or the test's settings would be read again and
  // leak into later tests. The checks above do not end the test body, so a mismatch still reaches
  // this point.
  engine::Application::SetPersistentDataPath(previous);
  engine::BuildSettings::Reload();
  EXPECT_FALSE(Board().empty()) << "the content carries a default";
}

}  // namespace
