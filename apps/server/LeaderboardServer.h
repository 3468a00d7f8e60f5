// huebox-server's HTTP side: POST /<message id> with the body as the client
// sends it; the answer carries the "appcode" and "sessionID" headers. When an
// authorization code is configured, a request must carry it.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "apps/server/LeaderboardService.h"

namespace httplib {
class Server;
}

namespace huebox::server {

class LeaderboardServer {
 public:
  LeaderboardServer(LeaderboardService& service, std::string authorizationCode = {}, int threads = 8);
  ~LeaderboardServer();

  // Binds address:port (port 0 picks a free one); answers the port or -1.
  int Bind(const std::string& address, int port);
  // Serves until Stop, on the calling thread.
  void Listen();
  // Serves on a thread of its own until Stop.
  void ListenInBackground();
  void Stop();

 private:
  void Route();

  LeaderboardService& service;
  std::string authorizationCode;
  std::unique_ptr<httplib::Server> http;
  std::thread thread;
};

}  // namespace huebox::server
