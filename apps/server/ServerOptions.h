// huebox-server's command line.
#pragma once

#include <string>
#include <vector>

namespace huebox::server {

struct ServerOptions {
  std::string db = "huebox-leaderboard.db";
  std::string redisHost;  // empty: the embedded store
  int redisPort = 6379;
  std::string address = "127.0.0.1";
  int port = 8750;
  int threads = 8;
  int lastLevel = 606;
  double postsPerSecond = 2.0;
  double postBurst = 5.0;
  std::string authorizationFile;
  int printTop = 0;  // > 0: print that many of the top list as JSON lines and exit
  bool help = false;
};

struct ParsedServerOptions {
  ServerOptions options;
  std::string error;
};

ParsedServerOptions ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

}  // namespace huebox::server
