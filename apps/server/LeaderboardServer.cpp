#include "apps/server/LeaderboardServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>

#include <openssl/crypto.h>

#include "services/leaderboard/LeaderboardProtocol.h"

namespace huebox::server {
namespace {

bool SameSecret(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The client's session id when it is a decimal integer, else 0.
std::string SessionOf(const httplib::Request& request) {
  const std::string text = request.get_header_value("sessionID");
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? std::to_string(value) : "0";
}

}  // namespace

LeaderboardServer::LeaderboardServer(LeaderboardService& service, std::string authorizationCode, int threads)
    : service(service), authorizationCode(std::move(authorizationCode)), http(std::make_unique<httplib::Server>()) {
  http->new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(std::max(1, threads))); };
  http->set_keep_alive_max_count(100000);
  http->set_tcp_nodelay(true);  // answers are small: no waiting for a delayed acknowledgement
  // Short, because stopping waits for idle kept-alive connections to time out.
  http->set_keep_alive_timeout(2);
  // Larger bodies are cut off by the HTTP layer; the service answers those
  // above its own limit with an answer code.
  http->set_payload_max_length(64 * 1024);
  Route();
}

LeaderboardServer::~LeaderboardServer() { Stop(); }

void LeaderboardServer::Route() {
  http->Post(R"(/(-?\d{1,10}))", [this](const httplib::Request& request, httplib::Response& response) {
    response.set_header("sessionID", SessionOf(request));
    Answer answer;
    int msgId = 0;
    const std::string& id = request.matches[1].str();
    if (!authorizationCode.empty() && !SameSecret(request.get_header_value("authorization"), authorizationCode)) {
      answer = {LeaderboardProtocol::Unauthorized, "{}"};
    } else if (std::from_chars(id.data(), id.data() + id.size(), msgId).ec != std::errc()) {
      answer = {LeaderboardProtocol::UnknownMessage, "{}"};
    } else {
      answer = service.Handle(msgId, request.body);
    }
    response.set_header("appcode", std::to_string(answer.appCode));
    response.set_content(answer.body, "application/octet-stream");
  });
}

int LeaderboardServer::Bind(const std::string& address, int port) {
  if (port == 0) return http->bind_to_any_port(address);
  return http->bind_to_port(address, port) ? port : -1;
}

void LeaderboardServer::Listen() { http->listen_after_bind(); }

void LeaderboardServer::ListenInBackground() {
  thread = std::thread([this] { http->listen_after_bind(); });
  while (!http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LeaderboardServer::Stop() {
  http->stop();
  if (thread.joinable()) thread.join();
}

}  // namespace huebox::server
