// The leaderboard server's rules over both stores (the same table of cases),
// and its HTTP side.
#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "apps/server/LeaderboardServer.h"
#include "apps/server/LeaderboardService.h"
#include "apps/server/RedisStore.h"
#include "apps/server/SqliteStore.h"
#include "services/leaderboard/LeaderboardProtocol.h"
#include "tests/apps/server/RedisProcess.h"

namespace {

using namespace huebox::server;
namespace P = huebox::LeaderboardProtocol;
using nlohmann::json;

// The process ID in the name keeps test processes running at the same time apart. SQLite's -wal
// and -shm companions are removed with the database, since each test reuses the same name and must
// start with an empty store. Removing a file that does not exist is no error here.
std::filesystem::path TempFile(const std::string& name) {
  const char* root = std::getenv("HUEBOX_TEST_TMP");
  std::filesystem::path folder = root ? root : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  const auto file = folder / (name + "-" + std::to_string(getpid()) + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  return file;
}

enum class StoreKind { Sqlite, Redis };
// GoogleTest finds this by the type's namespace and prints the store's name in failure messages
// instead of raw bytes.
void PrintTo(StoreKind kind, std::ostream* out) { *out << (kind == StoreKind::Sqlite ? "sqlite" : "redis"); }

// Returned by reference so that SetUp can fill the one shared pointer and TearDownTestSuite can
// empty it again.
std::unique_ptr<testing_support::RedisProcess>& Redis() {
  static std::unique_ptr<testing_support::RedisProcess> redis;
  return redis;
}

// Runs each TEST_P below against a fresh or cleared store, with a clock that moves only when a
// test moves it. Register and Post go through the service's Handle, as a client's messages would.
class Stores : public testing::TestWithParam<StoreKind> {
 public:
  // Stops the Redis process once the suite is done instead of leaving it to static destruction.
  static void TearDownTestSuite() { Redis().reset(); }

 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Sqlite) {
      store = std::make_unique<SqliteStore>(TempFile("leaderboard"));
    } else {
      // Started by the first test that needs it and then shared, so a run with only SQLite tests
      // starts no Redis. A process that failed to start is kept as well: the later tests report
      // its failure and do not try again.
      if (!Redis()) Redis() = std::make_unique<testing_support::RedisProcess>();
      ASSERT_TRUE(Redis()->Running()) << Redis()->Failure();
      store = std::make_unique<RedisStore>("127.0.0.1", Redis()->Port(), "test");
      // The process outlives each test, so the players of the test before must be cleared away.
      store->Clear();
    }
    ServiceOptions options;
    options.lastLevel = 606;
    options.postsPerSecond = 2.0;
    options.postBurst = 5.0;
    // The service reads the fixture's own clock, which makes the rate limit exact and independent
    // of the machine's speed.
    options.clock = [this] { return now; };
    service = std::make_unique<LeaderboardService>(*store, options);
  }

  struct Player {
    std::int64_t id = 0;
    std::string token;
  };
  Player Register(const std::string& name) {
    const Answer a = service->Handle(P::Register, json{{"name", name}}.dump());
    // Not an ASSERT, because those return from the function without a value and this one returns a
    // Player. After a refusal, the missing playerId makes at() throw.
    EXPECT_EQ(a.appCode, P::Ok) << name;
    const json body = json::parse(a.body);
    return {body.at("playerId").get<std::int64_t>(), body.at("token").get<std::string>()};
  }
  Answer Post(const Player& p, int level) {
    // At 2 posts per second, the second added here earns two posts and the call spends one, so any
    // number of calls in a row stays within the limit.
    now += 1.0;  // well inside the rate limit
    return service->Handle(P::PostLevel, json{{"playerId", p.id}, {"token", p.token}, {"level", level}}.dump());
  }
  json Body(const Answer& a) { return json::parse(a.body); }
  std::vector<std::string> TopNames(int count) {
    std::vector<std::string> names;
    const json top = Body(service->Handle(P::Top, json{{"count", count}}.dump()));
    for (const auto& e : top["entries"]) {
      names.push_back(e["name"].get<std::string>() + ":" + std::to_string(e["level"].get<int>()));
    }
    return names;
  }

  double now = 1000.0;
  // The service works on this store, so it is declared after it: members are destroyed in reverse
  // order, the service first.
  std::unique_ptr<LeaderboardStore> store;
  std::unique_ptr<LeaderboardService> service;
};

TEST_P(Stores, EachPlayersBestIsKeptAndTiesGoToWhoeverReachedTheLevelFirst) {
  const Player ann = Register("Ann"), bob = Register("Bob"), cy = Register("Cy");
  EXPECT_NE(ann.id, bob.id);
  EXPECT_EQ(ann.token.size(), 32u);
  EXPECT_EQ(Body(Post(ann, 10)), (json{{"level", 10}, {"rank", 1}}));
  // Equal levels do not share a rank; the later player stands one place lower.
  EXPECT_EQ(Body(Post(bob, 10)), (json{{"level", 10}, {"rank", 2}}));  // the same level, later
  EXPECT_EQ(Body(Post(ann, 3)), (json{{"level", 10}, {"rank", 1}}));   // a lower level changes nothing
  EXPECT_EQ(Body(Post(bob, 10)), (json{{"level", 10}, {"rank", 2}}));  // nor does reaching it again
  EXPECT_EQ(Body(Post(cy, 9)), (json{{"level", 9}, {"rank", 3}}));
  EXPECT_EQ(TopNames(10), (std::vector<std::string>{"Ann:10", "Bob:10", "Cy:9"}));
  // 606 equals the lastLevel option and is still accepted; 607 is refused in the table of bad
  // input further down.
  EXPECT_EQ(Body(Post(cy, 606)), (json{{"level", 606}, {"rank", 1}}));
  EXPECT_EQ(TopNames(2), (std::vector<std::string>{"Cy:606", "Ann:10"}));
}

TEST_P(Stores, TopAndAroundAPlayer) {
  std::vector<Player> players;
  for (int i = 0; i < 6; ++i) players.push_back(Register("P" + std::to_string(i)));
  for (int i = 0; i < 6; ++i) Post(players[std::size_t(i)], 100 - i * 10);  // P0 first ... P5 last
  // The levels are 100, 90, 80, 70, 60 and 50, so P3 with 70 is fourth, and a radius of 1 covers
  // ranks 3 to 5.
  const json around = Body(service->Handle(P::Around, json{{"playerId", players[3].id}, {"radius", 1}}.dump()));
  EXPECT_EQ(around["rank"], 4);
  EXPECT_EQ(around["level"], 70);
  ASSERT_EQ(around["entries"].size(), 3u);
  EXPECT_EQ(around["entries"][0], (json{{"rank", 3}, {"playerId", players[2].id}, {"name", "P2"}, {"level", 80}}));
  EXPECT_EQ(around["entries"][2]["name"], "P4");
  // At the top and the bottom the window is cut off.
  EXPECT_EQ(Body(service->Handle(P::Around, json{{"playerId", players[0].id}, {"radius", 2}}.dump()))["entries"].size(), 3u);
  // P5 is sixth and last, so only ranks 5 and 6 remain of the window.
  EXPECT_EQ(Body(service->Handle(P::Around, json{{"playerId", players[5].id}, {"radius", 1}}.dump()))["entries"].size(), 2u);
  const Player idle = Register("Idle");
  // Registering alone gives no rank: a player counts only after a first post, which is also why
  // the top list below holds six names and not seven.
  EXPECT_EQ(service->Handle(P::Around, json{{"playerId", idle.id}, {"radius", 1}}.dump()).appCode, P::NotRanked);
  EXPECT_EQ(TopNames(100).size(), 6u);
}

TEST_P(Stores, WhatIsReadIsCheckedBeforeTheStoreSeesIt) {
  const Player ann = Register("Ann"), bob = Register("Bob");
  const std::string longName(P::kMaxNameBytes + 1, 'n');
  struct Case {
    int msgId;
    std::string body;
    std::int32_t code;
  };
  // Level 0 and level 607 are well-formed but out of range and give BadLevel, while a level sent
  // as text or as 5.5 gives BadBody. A wrong token, another player's token and an unknown player
  // all give the same BadToken. A count of 101 is one past the 100 that the test above uses.
  const Case cases[] = {
      {P::Register, R"({"name":""})", P::BadBody},
      {P::Register, json{{"name", longName}}.dump(), P::BadBody},
      {P::Register, R"({"name":"tab\there"})", P::BadBody},
      {P::Register, "{\"name\":\"\xC3\"}", P::BadBody},  // cut UTF-8 (the parser refuses it already)
      {P::Register, R"({"name":7})", P::BadBody},
      {P::Register, "not json", P::BadBody},
      {P::Register, "[1,2]", P::BadBody},
      {P::Register, "{\"name\":\"" + std::string(P::kMaxBodyBytes, 'a') + "\"}", P::BadBody},
      {P::PostLevel, json{{"playerId", ann.id}, {"token", ann.token}, {"level", 0}}.dump(), P::BadLevel},
      {P::PostLevel, json{{"playerId", ann.id}, {"token", ann.token}, {"level", 607}}.dump(), P::BadLevel},
      {P::PostLevel, json{{"playerId", ann.id}, {"token", ann.token}, {"level", "5"}}.dump(), P::BadBody},
      {P::PostLevel, json{{"playerId", ann.id}, {"token", ann.token}, {"level", 5.5}}.dump(), P::BadBody},
      {P::PostLevel, json{{"playerId", ann.id}, {"level", 5}}.dump(), P::BadBody},
      {P::PostLevel, json{{"playerId", -1}, {"token", ann.token}, {"level", 5}}.dump(), P::BadBody},
      {P::PostLevel, json{{"playerId", ann.id}, {"token", bob.token}, {"level", 5}}.dump(), P::BadToken},
      {P::PostLevel, json{{"playerId", ann.id}, {"token", ann.token + "x"}, {"level", 5}}.dump(), P::BadToken},
      {P::PostLevel, json{{"playerId", ann.id + 1000}, {"token", ann.token}, {"level", 5}}.dump(), P::BadToken},
      {P::PostLevel, json{{"playerId", ann.id}, {"token", "' OR 1=1 --"}, {"level", 5}}.dump(), P::BadToken},
      {P::Top, R"({"count":0})", P::BadBody},
      {P::Top, R"({"count":101})", P::BadBody},
      {P::Top, R"({})", P::BadBody},
      {P::Around, json{{"playerId", ann.id}, {"radius", 26}}.dump(), P::BadBody},
      {9999, "{}", P::UnknownMessage},
  };
  for (const Case& c : cases) {
    // Without this step the posts for Ann could use up her burst, and RateLimited could hide the
    // code a row expects.
    now += 1.0;
    const Answer a = service->Handle(c.msgId, c.body);
    EXPECT_EQ(a.appCode, c.code) << c.msgId << " " << c.body.substr(0, 80);
    // A refusal carries its reason in the code alone; the body is an empty object.
    EXPECT_EQ(a.body, "{}");
  }
  // Ann and Bob are registered but not ranked, so a single accepted post would show up in this
  // list.
  EXPECT_TRUE(TopNames(10).empty());  // nothing above was recorded
}

// Calls Handle directly, because the Post helper moves the clock and would refill Ann's allowance
// between posts.
TEST_P(Stores, PostsAreRateLimitedPerPlayer) {
  const Player ann = Register("Ann"), bob = Register("Bob");
  const std::string post = json{{"playerId", ann.id}, {"token", ann.token}, {"level", 1}}.dump();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(service->Handle(P::PostLevel, post).appCode, P::Ok) << i;  // the burst
  EXPECT_EQ(service->Handle(P::PostLevel, post).appCode, P::RateLimited);
  EXPECT_EQ(Post(bob, 2).appCode, P::Ok);  // others are not held back
  now += 0.5;                               // with the second above, three posts' worth
  // Bob's post moved the clock by 1.0 and the line above by 0.5: 1.5 seconds at 2 posts per second
  // give Ann three posts, and the fourth is refused.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(service->Handle(P::PostLevel, post).appCode, P::Ok) << i;
  EXPECT_EQ(service->Handle(P::PostLevel, post).appCode, P::RateLimited);
}

// Runs the whole suite once for each store. GoogleTest allows only letters, digits and underscores
// in these names.
INSTANTIATE_TEST_SUITE_P(Both, Stores, testing::Values(StoreKind::Sqlite, StoreKind::Redis),
                         [](const auto& info) { return info.param == StoreKind::Sqlite ? "Sqlite" : "Redis"; });

TEST(LeaderboardHttp, TheWireFormatAndTheAuthorizationCode) {
  SqliteStore store(TempFile("leaderboard-http"));
  LeaderboardService service(store, {});
  LeaderboardServer server(service, "s3cret", 2);
  // Port 0 lets the system pick a free one, so tests running side by side do not collide; Bind
  // returns the port chosen.
  const int port = server.Bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  server.ListenInBackground();
  httplib::Client client("127.0.0.1", port);
  const httplib::Headers good{{"authorization", "s3cret"}, {"sessionID", "-2147483647"}};

  auto registered = client.Post("/1001", good, R"({"name":"Ann"})", "application/octet-stream");
  // The result is empty when no response came, so it is asserted before it is dereferenced.
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->status, 200);
  // The service's own answer code travels in a header, separate from the HTTP status, and the
  // session ID is sent back as it came.
  EXPECT_EQ(registered->get_header_value("appcode"), "0");
  EXPECT_EQ(registered->get_header_value("sessionID"), "-2147483647");
  EXPECT_TRUE(json::parse(registered->body).contains("token"));

  auto refused = client.Post("/1001", {{"authorization", "guess"}}, R"({"name":"Eve"})", "application/octet-stream");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->get_header_value("appcode"), std::to_string(P::Unauthorized));
  EXPECT_EQ(refused->get_header_value("sessionID"), "0");  // none sent
  auto unknown = client.Post("/abc", good, "{}", "application/octet-stream");
  ASSERT_TRUE(unknown);
  // Only a path that names no message number is an HTTP error here.
  EXPECT_EQ(unknown->status, 404);
  auto huge = client.Post("/1001", good, std::string(100 * 1024, 'x'), "application/octet-stream");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  // Stopped while the service and the store that its background work uses still exist.
  server.Stop();
}

}  // namespace
