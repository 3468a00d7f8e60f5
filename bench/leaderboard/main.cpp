// Load on the leaderboard server over loopback: client threads on kept-alive
// connections post levels, then read the top and the ranks around players.
// Bounded in count and in time. Run pinned to two cores for the figures:
//   taskset -c 0,1 bench_leaderboard --store sqlite
//   taskset -c 0,1 bench_leaderboard --store redis --redis 127.0.0.1:6390
// The last line is "posts_per_s: N".
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/server/LeaderboardServer.h"
#include "apps/server/RedisStore.h"
#include "apps/server/SqliteStore.h"
#include "services/leaderboard/LeaderboardProtocol.h"

namespace {

using namespace huebox::server;
namespace P = huebox::LeaderboardProtocol;
using Clock = std::chrono::steady_clock;

// posts and reads are upper limits, since a phase also ends when its seconds run out; players are
// registered before the timing starts.
struct Options {
  std::string store = "sqlite";
  std::string redisHost = "127.0.0.1";
  int redisPort = 6379;
  int players = 2000;
  int posts = 60000;
  int reads = 20000;
  double seconds = 10.0;  // per phase
  int clients = 8;
  int serverThreads = 8;
};

struct Player {
  std::int64_t id;
  std::string token;
};

// The latencies include those of failed requests, so their number is the count of requests sent,
// and the rates are worked out from it.
struct Phase {
  std::vector<double> latenciesMs;
  double seconds = 0.0;
  int failures = 0;
};

// The message id is the whole path: 7 gives "/7".
std::string Path(int msgId) {
  std::string path = "/";
  path += std::to_string(msgId);
  return path;
}

// Reorders the values, because nth_element puts the k-th smallest in its place without a full
// sort. The index is cut down to a whole number: of 10 values, p 0.99 gives 8.91 and so index 8,
// the second largest.
double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0.0;
  const auto k = std::size_t(p * double(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + long(k), values.end());
  return values[k];
}

// Runs `total` requests over the clients, each made by make(client, i); stops early after the time bound.
Phase Run(const Options& o, int port, int total, const std::function<std::pair<std::string, std::string>(int, int)>& make) {
  Phase phase;
  // Shared by the clients: fetch_add gives each request number to one thread, so a faster client
  // simply takes more of them.
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  // Sized before the threads start, so each can fill its own list without a lock and no list moves
  // under a reference.
  std::vector<std::vector<double>> perClient(std::size_t(o.clients));
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration<double>(o.seconds);
  std::vector<std::thread> threads;
  for (int c = 0; c < o.clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      auto& latencies = perClient[std::size_t(c)];
      // The deadline is looked at before a request and not during one, so a phase may run over by
      // the requests still under way.
      for (int i; (i = next.fetch_add(1)) < total && Clock::now() < deadline;) {
        // Building the request stays out of its latency but counts in the phase's time. The client
        // threads call make at the same time, so it must not change anything they share.
        const auto [path, body] = make(c, i);
        const auto sent = Clock::now();
        auto answer = client.Post(path, {{"sessionID", std::to_string(i)}}, body, "application/octet-stream");
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        // Success is judged by the appcode header alone; the HTTP status is only printed.
        if (!answer || answer->get_header_value("appcode") != "0") {
          // fetch_add returns the count before adding, so just one thread sees 0 and prints,
          // however many fail.
          if (failures.fetch_add(1) == 0) {
            std::fprintf(stderr, "first failure: %s %s\n", answer ? std::to_string(answer->status).c_str() : "no answer",
                         answer ? answer->get_header_value("appcode").c_str() : httplib::to_string(answer.error()).c_str());
          }
        }
      }
    });
  }
  // After the joins nobody writes to the lists any more, so they can be merged without a lock.
  for (auto& t : threads) t.join();
  phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& l : perClient) phase.latenciesMs.insert(phase.latenciesMs.end(), l.begin(), l.end());
  phase.failures = failures.load();
  return phase;
}

void Report(const char* name, Phase& phase) {
  const double rate = double(phase.latenciesMs.size()) / phase.seconds;
  const double p50 = Percentile(phase.latenciesMs, 0.50), p99 = Percentile(phase.latenciesMs, 0.99);
  std::printf("%s: %zu in %.2f s, %.0f per s, p50 %.3f ms, p99 %.3f ms, failures %d\n", name,
              phase.latenciesMs.size(), phase.seconds, rate, p50, p99, phase.failures);
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--store") {
      o.store = value;
    } else if (flag == "--redis") {
      const auto colon = value.rfind(':');
      if (colon == std::string::npos) return false;
      o.redisHost = value.substr(0, colon);
      o.redisPort = std::stoi(value.substr(colon + 1));
    } else if (flag == "--posts") {
      o.posts = std::stoi(value);
    } else if (flag == "--reads") {
      o.reads = std::stoi(value);
    } else if (flag == "--players") {
      o.players = std::max(1, std::stoi(value));
    } else if (flag == "--seconds") {
      o.seconds = std::stod(value);
    } else if (flag == "--clients") {
      o.clients = std::max(1, std::stoi(value));
    } else if (flag == "--server-threads") {
      o.serverThreads = std::max(1, std::stoi(value));
    } else {
      return false;
    }
  }
  // argc counts the program's name, so complete pairs make it odd. A last flag without a value
  // makes it even, which the loop above passes over and this test refuses.
  return (argc % 2) == 1 && (o.store == "sqlite" || o.store == "redis");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: bench_leaderboard [--store sqlite|redis] [--redis HOST:PORT] [--posts N] [--reads N]\n"
                 "                         [--players N] [--seconds S] [--clients N] [--server-threads N]\n");
    return 2;
  }
  std::unique_ptr<LeaderboardStore> store;
  // The process id in the name keeps runs at the same time from sharing a database file.
  const auto dbFile = std::filesystem::temp_directory_path() / ("bench-leaderboard-" + std::to_string(getpid()) + ".db");
  try {
    if (o.store == "redis") {
      // A board name of its own keeps the keys apart from those of the default board, which
      // matters because Clear deletes them.
      store = std::make_unique<RedisStore>(o.redisHost, o.redisPort, "bench");
    } else {
      store = std::make_unique<SqliteStore>(dbFile);
    }
    store->Clear();
  } catch (const StoreError& error) {
    std::fprintf(stderr, "bench_leaderboard: %s\n", error.what());
    return 1;
  }
  ServiceOptions serviceOptions;
  serviceOptions.postsPerSecond = 1e9;  // the limiter runs, but does not hold the load back
  serviceOptions.postBurst = 1e9;
  LeaderboardService service(*store, serviceOptions);
  LeaderboardServer server(service, {}, o.serverThreads);
  // Port 0 lets the system pick a free port, and the clients connect to the one returned.
  const int port = server.Bind("127.0.0.1", 0);
  server.ListenInBackground();

  std::vector<Player> players;
  for (int i = 0; i < o.players; ++i) {
    // Players are registered by calling the service directly, so this setup sends no requests and
    // is in neither phase's figures.
    const Answer a = service.Handle(P::Register, nlohmann::json{{"name", "bench" + std::to_string(i)}}.dump());
    const auto body = nlohmann::json::parse(a.body);
    players.push_back({body["playerId"].get<std::int64_t>(), body["token"].get<std::string>()});
  }
  std::printf("store: %s, players %d, clients %d, server threads %d\n", o.store.c_str(), o.players, o.clients,
              o.serverThreads);

  // Each post raises one player's level by one, so that every post changes the board.
  std::vector<int> levels(players.size(), 0);
  Phase posts = Run(o, port, o.posts, [&](int, int i) {
    // The posts go round the players: with 2000 of them, i from 0 to 1999 posts level 1 for each,
    // i = 2000 starts level 2, and 60000 posts end at level 30.
    const std::size_t p = std::size_t(i) % players.size();
    const int level = std::min(P::kLastLevel, 1 + i / int(players.size()));
    return std::pair{Path(P::PostLevel),
                     nlohmann::json{{"playerId", players[p].id}, {"token", players[p].token}, {"level", level}}.dump()};
  });
  Phase reads = Run(o, port, o.reads, [&](int, int i) {
    // Even numbers read the top ten, odd ones the ranks around a player, so the two kinds share
    // the phase equally.
    if (i % 2 == 0) return std::pair{Path(P::Top), std::string(R"({"count":10})")};
    // Spreads the reads over the list: of 2000 players, i = 1 takes index 1919 and i = 3 takes
    // 1757.
    const std::size_t p = std::size_t(i * 7919) % players.size();
    return std::pair{Path(P::Around), nlohmann::json{{"playerId", players[p].id}, {"radius", 2}}.dump()};
  });
  // Stopped first, because the server's requests use the store that is cleared and closed next.
  server.Stop();
  store->Clear();
  store.reset();
  // In WAL mode SQLite keeps two companion files beside the database. With Redis none of the three
  // exists, and remove just returns false.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dbFile.string() + suffix);

  Report("posts", posts);
  Report("reads", reads);
  std::printf("posts_per_s: %.0f\n", double(posts.latenciesMs.size()) / posts.seconds);
  // A single failed request in either phase makes the exit code 1, so a script can tell that the
  // figures are not from a full success.
  return posts.failures + reads.failures == 0 ? 0 : 1;
}
