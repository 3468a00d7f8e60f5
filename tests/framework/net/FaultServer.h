// A message server on the loopback interface whose answers the test chooses
// per message id and attempt: normal answers, server errors, dropped
// connections, silence until released, oversized bodies. It records every
// request it received.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class FaultServer {
 public:
  struct Received {
    int msgId = 0;
    int attempt = 0;  // 1 for the first request with this message id
    std::string sessionID, authorization, contentType, body;
    bool overlapped = false;  // another request was being answered when it arrived
  };
  enum class Fault { None, ServerError, DropConnection, Silence, Oversized, BadAppCode };
  struct Reply {
    Fault fault = Fault::None;
    std::string appcode = "0";
    std::string sessionID;  // empty: echo the request's
    std::string body = "{}";
    int delayMs = 0;
  };
  // The reply to the given attempt of a message id.
  using Script = std::function<Reply(int attempt)>;

  FaultServer() {
    server.Post(R"(/(-?\d+))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FaultServer() {
    ReleaseSilence();
    server.stop();
    thread.join();
  }

  int Port() const { return port; }
  void SetScript(int msgId, Script script) {
    std::lock_guard guard(lock);
    scripts[msgId] = std::move(script);
  }
  std::vector<Received> Requests() const {
    std::lock_guard guard(lock);
    return received;
  }
  std::size_t Count() const {
    std::lock_guard guard(lock);
    return received.size();
  }
  void ReleaseSilence() {
    {
      std::lock_guard guard(lock);
      released = true;
    }
    wake.notify_all();
  }

 private:
  void Answer(const httplib::Request& req, httplib::Response& res) {
    const int msgId = std::stoi(req.matches[1].str());
    Reply reply;
    {
      std::lock_guard guard(lock);
      const int attempt = ++attempts[msgId];
      received.push_back({msgId, attempt, req.get_header_value("sessionID"), req.get_header_value("authorization"),
                          req.get_header_value("Content-Type"), req.body, inFlight > 0});
      ++inFlight;
      if (auto it = scripts.find(msgId); it != scripts.end()) reply = it->second(attempt);
    }
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    if (reply.fault == Fault::Silence) {
      std::unique_lock guard(lock);
      wake.wait_for(guard, std::chrono::seconds(30), [this] { return released; });
    }
    res.set_header("appcode", reply.fault == Fault::BadAppCode ? "not-a-number" : reply.appcode);
    res.set_header("sessionID", reply.sessionID.empty() ? req.get_header_value("sessionID") : reply.sessionID);
    switch (reply.fault) {
      case Fault::ServerError:
        res.status = 503;
        break;
      case Fault::DropConnection:
        // Promises a body and closes the connection before sending it.
        res.set_content_provider(1000, "application/octet-stream",
                                 [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        break;
      case Fault::Oversized:
        res.set_content(std::string(3u << 20, 'x'), "application/octet-stream");
        break;
      default:
        res.set_content(reply.body, "application/octet-stream");
    }
    std::lock_guard guard(lock);
    --inFlight;
  }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex lock;
  std::condition_variable wake;
  bool released = false;
  int inFlight = 0;
  std::map<int, int> attempts;
  std::map<int, Script> scripts;
  std::vector<Received> received;
};

}  // namespace testing_support
