// huebox-server: the online leaderboard.
//   huebox-server --db FILE [--port N]          the embedded store (SQLite)
//   huebox-server --redis HOST:PORT [--port N]  Redis sorted sets
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/server/LeaderboardServer.h"
#include "apps/server/RedisStore.h"
#include "apps/server/ServerOptions.h"
#include "apps/server/SqliteStore.h"

namespace {
// A signal handler gets nothing but the signal number, so it reaches the server through this
// pointer.
huebox::server::LeaderboardServer* running = nullptr;
void StopOnSignal(int) {
  if (running) running->Stop();
}
}  // namespace

int main(int argc, char** argv) {
  using namespace huebox::server;
  const auto parsed = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  // Checked before help, so a bad option next to --help still counts as an error. Exit code 2
  // stands for a bad command line, 1 for what fails later.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "huebox-server: %s\n%s", parsed.error.c_str(), ServerUsage().c_str());
    return 2;
  }
  const ServerOptions& options = parsed.options;
  if (options.help) {
    std::fputs(ServerUsage().c_str(), stdout);
    return 0;
  }
  std::string authorization;
  if (!options.authorizationFile.empty()) {
    std::ifstream file(options.authorizationFile);
    // An empty code is what the server gets when no file is named, so an empty first line must not
    // pass for a code.
    if (!file || !std::getline(file, authorization) || authorization.empty()) {
      std::fprintf(stderr, "huebox-server: cannot read an authorization code from %s\n",
                   options.authorizationFile.c_str());
      return 1;
    }
  }
  std::unique_ptr<LeaderboardStore> store;
  try {
    // Redis is used whenever a host was given, even if --db was given too. Either constructor
    // throws when its store cannot be opened, which ends the program before a port is bound.
    if (!options.redisHost.empty()) {
      store = std::make_unique<RedisStore>(options.redisHost, options.redisPort);
    } else {
      store = std::make_unique<SqliteStore>(options.db);
    }
  } catch (const StoreError& error) {
    std::fprintf(stderr, "huebox-server: %s\n", error.what());
    return 1;
  }
  // Needs only the store, so it finishes without building the service or binding a port.
  if (options.printTop > 0) {
    try {
      for (const RankedEntry& e : store->Range(1, options.printTop)) {
        std::printf("%s\n", nlohmann::json{{"rank", e.rank}, {"playerId", e.playerId}, {"name", e.name}, {"level", e.level}}
                                .dump()
                                .c_str());
      }
    } catch (const StoreError& error) {
      std::fprintf(stderr, "huebox-server: %s\n", error.what());
      return 1;
    }
    return 0;
  }
  ServiceOptions serviceOptions;
  serviceOptions.lastLevel = options.lastLevel;
  serviceOptions.postsPerSecond = options.postsPerSecond;
  serviceOptions.postBurst = options.postBurst;
  // Declared after the store, the service and the server are destroyed before it.
  LeaderboardService service(*store, serviceOptions);
  LeaderboardServer server(service, authorization, options.threads);
  // Port 0 asks for any free port, so the number printed below is the one Bind returned, not the
  // option.
  const int port = server.Bind(options.address, options.port);
  if (port < 0) {
    std::fprintf(stderr, "huebox-server: cannot listen on %s:%d\n", options.address.c_str(), options.port);
    return 1;
  }
  // Set before the handlers are installed, so that the first signal caught already finds the
  // server.
  running = &server;
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);
  std::printf("huebox-server: listening on %s:%d (%s)\n", options.address.c_str(), port,
              options.redisHost.empty() ? ("sqlite " + options.db).c_str()
                                        : ("redis " + options.redisHost + ":" + std::to_string(options.redisPort)).c_str());
  // Output to a pipe or file is held in a buffer, and a reader waiting for this line would
  // otherwise not see it while the server runs.
  std::fflush(stdout);
  server.Listen();
  running = nullptr;
  return 0;
}
