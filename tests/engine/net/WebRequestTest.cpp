// HTTP exchanges against a real server on the loopback interface, polled the
// way the frame loop polls them.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestSystem.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs an HTTP server on its own thread while the test thread steps the world. The constructor
// returns only once the server is running, so a request made right afterwards cannot arrive too
// early, and Url() already has the real port.
class LocalServer {
 public:
  LocalServer() {
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("appcode", "0");
      res.set_header("sessionID", req.get_header_value("sessionID"));
      res.set_content(req.body, "application/octet-stream");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // The system picks a free port, so test runs side by side do not collide. Binding comes before
    // the thread starts, so the port is known by then.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    // Stopping makes the listen call return. Without it the join would wait forever, and
    // destroying a thread that was not joined ends the program.
    server.stop();
    thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

 private:
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

// Steps the world until the request is done or 500 frames have passed, at least a second with the
// 2 ms sleeps. The sleep gives the server thread time to answer; false means the request never
// finished.
bool StepUntilDone(testing_support::TestWorld& t, const engine::WebRequest& request) {
  for (int i = 0; i < 500 && !request.IsDone(); ++i) {
    t.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return request.IsDone();
}

TEST(WebRequest, PostsABodyWithHeadersAndReadsTheAnswer) {
  LocalServer server;
  testing_support::TestWorld t;
  // The zero byte and the values above 127 would show a body handled as text or cut at the first
  // zero.
  const std::vector<std::uint8_t> body{0, 1, 2, 250, 255};
  auto request = engine::WebRequest::Post(server.Url("/echo"), body,
                                          {{"Content-Type", "application/octet-stream"}, {"sessionID", "-7"}});
  EXPECT_FALSE(request->IsDone());  // nothing happens until the frame polls
  ASSERT_TRUE(StepUntilDone(t, *request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->StatusCode(), 200);
  EXPECT_EQ(request->Bytes(), body);
  // Header names are matched without regard to case, so APPCODE finds appcode.
  EXPECT_EQ(request->ResponseHeader("APPCODE"), "0");
  EXPECT_EQ(request->ResponseHeader("sessionid"), "-7");
  EXPECT_FALSE(request->ResponseHeader("x-none"));
  EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
}

TEST(WebRequest, ReportsHttpAndTransportErrors) {
  LocalServer server;
  testing_support::TestWorld t;
  auto missing = engine::WebRequest::Get(server.Url("/missing"));
  // Nothing is expected to listen on port 1, so the connection itself fails and there is no HTTP
  // status. The error text may vary, so it is only checked to be non-empty.
  auto refused = engine::WebRequest::Get("http://127.0.0.1:1/nothing");
  ASSERT_TRUE(StepUntilDone(t, *missing));
  ASSERT_TRUE(StepUntilDone(t, *refused));
  EXPECT_EQ(missing->Error(), "HTTP 404");
  EXPECT_FALSE(refused->Error().empty());
  auto aborted = engine::WebRequest::Get(server.Url("/echo"));
  // Abort completes the request at once, without a frame in between, and takes it off the active
  // list.
  aborted->Abort();
  EXPECT_TRUE(aborted->IsDone());
  EXPECT_EQ(aborted->Error(), "aborted");
  EXPECT_EQ(t.world().GetSystem<engine::WebRequestSystem>()->ActiveCount(), 0u);
}

// A server that takes the connection and never answers: the exchange fails
// once it has moved no byte for the stall limit.
TEST(WebRequest, AServerThatNeverAnswersTimesOut) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still 0, so the system chooses one, and getsockname reads it back for the URL.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);  // connections complete in the backlog, nobody reads them
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const auto before = engine::WebRequest::CurrentLimits();
  engine::WebRequest::SetLimits({2, 1, 3});
  testing_support::TestWorld t;
  auto silent = engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  // The short limits are in force only while the request is created; restoring them here keeps
  // them away from later tests.
  engine::WebRequest::SetLimits(before);
  const auto start = std::chrono::steady_clock::now();
  // The 20 second bound turns a request that never ends into a failed test instead of a hanging
  // one.
  while (!silent->IsDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    t.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(silent->IsDone());
  EXPECT_FALSE(silent->Error().empty());
  ::close(listener);
}

}  // namespace
