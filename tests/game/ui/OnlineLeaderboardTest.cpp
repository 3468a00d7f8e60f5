// The leaderboard card with an online leaderboard: a real huebox server in
// the test process, the leaderboard system in the application's registry.
// The card shows the global top and the player's own rank, and the local
// board again once the server cannot be reached.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "apps/server/LeaderboardServer.h"
#include "apps/server/SqliteStore.h"
#include "engine/social/LocalGameServices.h"
#include "engine/ui/UIText.h"
#include "framework/core/AppManager.h"
#include "services/leaderboard/LeaderboardProtocol.h"
#include "services/leaderboard/LeaderboardSystem.h"
#include "services/social/GameServicesIds.h"
#include "tests/game/ui/ScreensFixture.h"

using namespace screens_test;
using engine::ui::UIComponent;
using engine::ui::UIText;

namespace {

namespace P = huebox::LeaderboardProtocol;

// The application manager without its own view manager: the fixture has one.
class BareApp final : public TamberGameFramework::AppManager {
 public:
  void InitializeView() override {}
};

std::filesystem::path Folder(const std::string& name) {
  const char* base = std::getenv("HUEBOX_TEST_TMP");
  const auto folder = std::filesystem::path(base ? base : "/tmp") / ("online-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

class OnlineLeaderboard : public Screens {
 protected:
  std::unique_ptr<huebox::server::SqliteStore> store;
  std::unique_ptr<huebox::server::LeaderboardService> service;
  std::unique_ptr<huebox::server::LeaderboardServer> server;
  std::shared_ptr<engine::social::LocalGameServices> local;
  huebox::LeaderboardPresenter* presenter = nullptr;
  huebox::LeaderboardSystem* online = nullptr;

  std::string savedUser;

  void SetUp() override {
    if (const char* user = std::getenv("USER")) savedUser = user;
    // Longer than a name may be on the board: it is cut at a character, not inside one.
    setenv("USER", "Александра-Константиновна-Римская", 1);
    Screens::SetUp();
    const auto folder = Folder(testing::UnitTest::GetInstance()->current_test_info()->name());
    store = std::make_unique<huebox::server::SqliteStore>(folder / "board.db");
    service = std::make_unique<huebox::server::LeaderboardService>(*store, huebox::server::ServiceOptions{});
    server = std::make_unique<huebox::server::LeaderboardServer>(*service, "", 2);
    const int port = server->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    server->ListenInBackground();
    local = std::make_shared<engine::social::LocalGameServices>(folder);
    engine::social::SetClient(local);
    presenter = &t.world().GetOrAddSystem<huebox::LeaderboardPresenter>();
    huebox::LeaderboardSystem::SetServerOverride("http://127.0.0.1:" + std::to_string(port));
    engine::SceneObject::Create("Application")->AddComponent<BareApp>();
    online = TamberGameFramework::AppManager::CreateSubsystem<huebox::LeaderboardSystem>();
    t.Step();  // the application starts its systems: the player registers
  }
  void TearDown() override {
    if (server) server->Stop();
    huebox::LeaderboardSystem::SetServerOverride("");
    engine::social::SetClient(nullptr);
    setenv("USER", savedUser.c_str(), 1);
    Screens::TearDown();
  }

  // Steps frames until done() holds, for at most 20 s of real time.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      t.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void OtherPlayer(const std::string& name, int level) {
    const auto registered = nlohmann::json::parse(service->Handle(P::Register, nlohmann::json{{"name", name}}.dump()).body);
    service->Handle(P::PostLevel, nlohmann::json{{"playerId", registered["playerId"]},
                                                 {"token", registered["token"]},
                                                 {"level", level}}
                                      .dump());
  }
  std::vector<std::pair<std::string, std::string>> Rows() const {  // rank, level
    std::vector<std::pair<std::string, std::string>> out;
    auto* board = presenter->Leaderboard();
    auto* card = board ? board->GetChildAs<UIComponent>("panel") : nullptr;
    auto* rows = card ? card->GetChildAs<UIComponent>("rows") : nullptr;
    for (int i = 0; rows && i < rows->NumChildren(); ++i) {
      auto* row = dynamic_cast<UIComponent*>(rows->GetChildAt(i));
      out.emplace_back(row->GetChildAs<UIText>("rank")->Text(), row->GetChildAs<UIText>("score")->Text());
    }
    return out;
  }
};

TEST_F(OnlineLeaderboard, TheCardShowsTheGlobalTopAndTheOwnRankThenTheLocalBoardWhenTheServerIsGone) {
  ASSERT_TRUE(StepUntil([&] { return online->PlayerId() > 0; }));
  for (int i = 0; i < 11; ++i) OtherPlayer("other" + std::to_string(i), 100 - i);
  online->PostLevel(42);  // won here; the local provider keeps its own copy
  local->Activate();
  local->Authenticate(nullptr);
  local->Poll();
  local->ReportScore(42, huebox::GameServicesIds::leaderboard_level_rank(), nullptr);
  local->Poll();
  ASSERT_TRUE(StepUntil([&] { return online->Own().has_value(); }));
  EXPECT_EQ(online->Own()->rank, 12);
  EXPECT_EQ(store->Find(online->PlayerId())->name, "Александра-Константиновн");  // 47 of at most 48 bytes

  local->ShowLeaderboardUI();
  t.Step();
  ASSERT_TRUE(presenter->Leaderboard());
  ASSERT_TRUE(StepUntil([&] { return Rows().size() == 11; })) << Rows().size();
  const auto rows = Rows();
  EXPECT_EQ(rows.front(), (std::pair<std::string, std::string>{"1", "100"}));
  EXPECT_EQ(rows[9], (std::pair<std::string, std::string>{"10", "91"}));
  EXPECT_EQ(rows.back(), (std::pair<std::string, std::string>{"12", "42"})) << "the player's own rank under the top 10";

  // The server goes away: the next opening of the card falls back to the local board.
  server->Stop();
  local->HideLeaderboardUI();
  t.Step();
  local->ShowLeaderboardUI();
  ASSERT_TRUE(StepUntil([&] { return !online->HasGlobalBoard() && Rows().size() == 1; }));
  EXPECT_EQ(Rows().front(), (std::pair<std::string, std::string>{"1", "42"}));
}

}  // namespace
