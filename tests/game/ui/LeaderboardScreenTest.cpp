// The desktop's leaderboard screen over the game: the game screen's
// leaderboard button signs in and opens it, the rows show the best levels
// with player and date, a report that lands while it is open shows up, and
// the close button or the back key close it without quitting the game.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "engine/social/LocalGameServices.h"
#include "engine/ui/UIText.h"
#include "services/social/GameServicesAndroid.h"
#include "services/social/GameServicesIds.h"
#include "tests/game/ui/ScreensFixture.h"

using namespace screens_test;
using engine::ui::UIComponent;
using engine::ui::UIText;

namespace {

// Drives the leaderboard card through a LocalGameServices installed as the social client, and
// reads the result back from the UI tree instead of asking the service for scores. SetUp gives the
// test an emptied folder, so a board starts without scores. A player is chosen by setting the USER
// variable and then running Activate, Authenticate and Poll; ReportAs does this and leaves that
// player signed in. Rows() turns the open card into plain strings and visibility flags. USER and
// the client belong to the whole process, so TearDown puts both back.
class LeaderboardScreen : public Screens {
 protected:
  std::shared_ptr<engine::social::LocalGameServices> services;
  huebox::LeaderboardPresenter* presenter = nullptr;
  std::string savedUser;

  void SetUp() override {
    // Copied into a string before a test changes USER, because the pointer from getenv may not
    // outlive a later setenv.
    if (const char* user = std::getenv("USER")) savedUser = user;
    Screens::SetUp();
    const char* base = std::getenv("HUEBOX_TEST_TMP");
    const auto folder = std::filesystem::path(base ? base : "/tmp") /
                        ("leaderboard-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Scores left by an earlier run of the same test would add rows, so the folder is removed
    // before it is created anew.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    services = std::make_shared<engine::social::LocalGameServices>(folder);
    engine::social::SetClient(services);
    presenter = &t.world().GetOrAddSystem<huebox::LeaderboardPresenter>();
  }
  void TearDown() override {
    engine::social::SetClient(nullptr);
    // An empty savedUser means USER was not set (or was empty), so the variable is removed instead
    // of being set to an empty name.
    if (savedUser.empty()) {
      unsetenv("USER");
    } else {
      setenv("USER", savedUser.c_str(), 1);
    }
    Screens::TearDown();
  }

  // Another player's best level, as if reported on this desktop under their account.
  void ReportAs(const std::string& player, std::int64_t level) {
    // The name has to be in USER before the sign-in below. It stays there, so after several calls
    // the last player is the one whose later reports count.
    setenv("USER", player.c_str(), 1);
    services->Activate();
    services->Authenticate(nullptr);
    services->Poll();
    services->ReportScore(level, huebox::GameServicesIds::leaderboard_level_rank(), nullptr);
    services->Poll();
  }

  UIComponent* Card() const {
    auto* board = presenter->Leaderboard();
    // Null while the board is closed, which lets Rows() return an empty list instead of failing on
    // a closed board.
    return board ? board->GetChildAs<UIComponent>("panel") : nullptr;
  }
  struct Row {
    std::string rank, player, date, score;
    bool rankShown, dateShown;
  };
  std::vector<Row> Rows() const {
    std::vector<Row> out;
    auto* rows = Card() ? Card()->GetChildAs<UIComponent>("rows") : nullptr;
    if (!rows) return out;
    for (int i = 0; i < rows->NumChildren(); ++i) {
      auto* row = dynamic_cast<UIComponent*>(rows->GetChildAt(i));
      auto text = [row](const char* name) { return row->GetChildAs<UIText>(name)->Text(); };
      // The texts of rank and date are read even when the row hides them, so visibility is
      // recorded apart from the text.
      out.push_back({text("rank"), text("player"), text("date"), text("score"), row->GetChild("rank")->Visible(),
                     row->GetChild("date")->Visible()});
    }
    return out;
  }
};

TEST_F(LeaderboardScreen, TheButtonSignsInPostsTheStoredLevelAndOpensTheBoard) {
  engine::PlayerPrefs::SetInt("level_id", 7);
  // Ids 1 to 606 count as existing levels here, so the stored 7 is one of them.
  huebox::GameServicesAndroid::Get()->SetLevelExists([](int id) { return id >= 1 && id <= 606; });
  // Set before the tap, because the tap itself signs in.
  setenv("USER", "ada", 1);
  Tap(GameUi().m_RankButton);
  ASSERT_TRUE(presenter->Leaderboard());
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].player, "ada");
  EXPECT_EQ(rows[0].score, "7") << "the level posted on sign-in is on the board already";
  EXPECT_EQ(rows[0].rank, "1");
}

TEST_F(LeaderboardScreen, RowsListTheBestLevelsWithPlayerAndDateAndFollowNewReports) {
  ReportAs("grace", 12);
  ReportAs("linus", 40);
  ReportAs("ada", 25);  // signed in here as "ada" from now on
  services->ShowLeaderboardUI();
  t.Step();
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  // Ordered by level, highest first, and not by time of report: 12, 40, 25 were reported and 40,
  // 25, 12 are expected.
  const std::vector<std::pair<std::string, std::string>> expected = {{"linus", "40"}, {"ada", "25"}, {"grace", "12"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].rank, std::to_string(i + 1));
    EXPECT_EQ(rows[i].player, expected[i].first);
    EXPECT_EQ(rows[i].score, expected[i].second);
    EXPECT_THAT(rows[i].date, testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}")) << rows[i].date;
    EXPECT_TRUE(rows[i].rankShown && rows[i].dateShown);
  }
  // The height with three rows, to compare with the full card further down.
  const float shortCard = Card()->Height();

  // A level won while the board is open moves the player up at once.
  services->ReportScore(41, huebox::GameServicesIds::leaderboard_level_rank(), nullptr);
  // No Poll here, unlike in ReportAs: the stepped frames alone have to bring the report to the
  // open card.
  t.Step(2);
  rows = Rows();
  // Still three rows: the 41 replaces ada's 25 instead of adding a second row for her, and it
  // passes the 40 of linus.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].player, "ada");
  EXPECT_EQ(rows[0].score, "41");

  // Twelve new players with levels 100 to 111 join the three already there. The card stops at
  // kRows rows, and p11 with 111 leads.
  for (int i = 0; i < 12; ++i) ReportAs("p" + std::to_string(i), 100 + i);
  t.Step(2);
  rows = Rows();
  ASSERT_EQ(rows.size(), std::size_t(huebox::LeaderboardPresenter::kRows));
  EXPECT_EQ(rows.front().score, "111");
  EXPECT_GT(Card()->Height(), shortCard) << "the card grows with its rows";
  EXPECT_LE(Card()->Y() + Card()->Height(), stage->RootHeight()) << "and stays on the screen";
}

TEST_F(LeaderboardScreen, AnEmptyBoardShowsThePlayersOwnRowAndLongNamesAreCut) {
  // The cut counts characters, not bytes. The 18 characters of the second name fit; the third has
  // 25, of which 17 stay (33 bytes in UTF-8) before the three dots.
  const struct {
    std::string user, shown;
  } cases[] = {
      {"ada", "ada"},
      {"exactly18character", "exactly18character"},
      {"Александра-Константиновна", "Александра-Конста..."},
      {"root", "Player"},  // an administrative login says nothing about who plays
  };
  for (const auto& c : cases) {
    setenv("USER", c.user.c_str(), 1);
    // None of the cases reports a score. They share one folder, so a single report would put a
    // real row on the board for the cases after it.
    services->Activate();
    services->Authenticate(nullptr);
    services->Poll();
    services->ShowLeaderboardUI();
    t.Step();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u) << c.user;
    EXPECT_EQ(rows[0].player, c.shown);
    // Without a score there is no rank to show, and the date's place carries the hint instead.
    EXPECT_FALSE(rows[0].rankShown);
    EXPECT_TRUE(rows[0].dateShown);
    EXPECT_EQ(rows[0].date, "Win a level to put your name on the board") << "the empty board says what to do";
    // Closed in each round, so that the next user gets a newly opened card with their own name.
    Tap(Card()->GetChild("closeButton"), 5);
    EXPECT_FALSE(presenter->Leaderboard()) << c.user;
  }
}

TEST_F(LeaderboardScreen, TheBackKeyClosesTheBoardFirstAndOnlyThenQuits) {
  ReportAs("ada", 3);
  services->ShowLeaderboardUI();
  t.Step();
  ASSERT_TRUE(presenter->Leaderboard());
  BackKey();
  EXPECT_FALSE(presenter->Leaderboard());
  // Both sides must agree that the board is closed: the presenter, which has the card, and the
  // service, which was asked to show it.
  EXPECT_FALSE(services->LeaderboardVisible());
  EXPECT_FALSE(engine::Application::IsQuitRequested()) << "the board took the back key";
  BackKey();
  EXPECT_TRUE(engine::Application::IsQuitRequested()) << "then the game screen has it";
}

TEST_F(LeaderboardScreen, TheBoardCoversTheGameScreenForTouches) {
  ReportAs("ada", 3);
  services->ShowLeaderboardUI();
  t.Step(30);
  int opened = 0;
  TamberGameFramework::EventReceiver probe;
  // Counts the event that asks for the settings view, so the check is on what the covered button
  // would cause.
  probe.SubscribeToEvent(huebox::UICommonOpenSettingsViewEvent::EVENT_NAME,
                         [&](TamberGameFramework::BaseEvent&) { ++opened; });
  Tap(GameUi().m_SettingsButton);
  EXPECT_EQ(opened, 0) << "the settings button under the board is out of reach";
  // The touch must not close the board either.
  EXPECT_TRUE(presenter->Leaderboard());
}

}  // namespace
