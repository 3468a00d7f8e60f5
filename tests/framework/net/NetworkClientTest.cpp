// The message protocol client against a loopback server with faults injected:
// requests strictly one at a time, the session counter, stalls, retries,
// offline answers and the answers that must not be delivered.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/core/EventManager.h"
#include "framework/net/HttpBaseSystem.h"
#include "framework/net/NetworkEvents.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/PlatformSDK.h"
#include "framework/net/UdpBaseSystem.h"
#include "tests/framework/net/FaultServer.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace TamberGameFramework;
using testing_support::FaultServer;
using Fault = FaultServer::Fault;

// The error code the probe receives when no usable answer came: after three failed attempts, or at
// once when no host is set.
constexpr std::int32_t kFailed = 99999;

// Records what reaches its handlers: responses of messages 1 to 3, errors 7 and 99999.
class ProbeSystem final : public HttpBaseSystem<ProbeSystem> {
 public:
  struct Seen {
    int msgId;
    std::int32_t code;
    std::string body;
  };
  // Successful answers and handled errors share this list, so its order is the order of delivery
  // and its size counts both.
  std::vector<Seen> seen;

  void RegisterMsgHandlers() override {
    HttpBaseSystem<ProbeSystem>::RegisterMsgHandlers();
    for (int id : {1, 2, 3}) RegisterMsgHandler(id, [this](NetworkResponse& r) { Record(r); });
    // Other error codes have no handler here. That is how the test with code 42 gets an
    // HttpErrorEvent in place of an entry in seen.
    for (std::int32_t code : {7, kFailed}) RegisterErrorHandler(code, [this](NetworkResponse& r) { Record(r); });
  }
  void RegisterOfflineHandlers() override {
    HttpBaseSystem<ProbeSystem>::RegisterOfflineHandlers();
    // Echoes the request body as the answer, so a test can tell that the body reached the offline
    // handler intact. Messages 2 and 3 have no such handler.
    RegisterOfflineMsgHandler(1, [](std::istream& body, const ResponseCallback& answer) {
      const std::string text(std::istreambuf_iterator<char>(body), {});
      answer(HttpResponse::Create(1, std::vector<std::uint8_t>(text.begin(), text.end()), "", 0));
    });
  }

 private:
  void Record(NetworkResponse& r) { seen.push_back({r.MsgId, r.ErrorCode, r.ReadAll()}); }
};

// Two kinds of time meet here: the client lives in frames that the test steps by hand, while the
// server answers on its own threads in real time. StepUntil joins them by stepping frames, with a
// chosen amount of game time each, until a condition holds.
struct NetworkClient : testing::Test {
  // The server goes last: the world closes the client's kept-alive connections first.
  FaultServer server;
  testing_support::TestWorld t;
  testing_support::LogCapture log;
  std::unique_ptr<ProbeSystem> probe = std::make_unique<ProbeSystem>();
  NetworkManager* manager = nullptr;

  void SetUp() override {
    // Stalls are measured on the stepped clock here, so that a test never waits for them.
    NetworkManager::SetClock([] { return engine::Time::RealtimeSinceStartup(); });
    probe->Init();
    manager = NetworkManager::Get();
    manager->HttpServerHost = "127.0.0.1";
    // The system picks a free port for each server, so it has to be copied into the manager for
    // every test.
    manager->HttpServerPort = server.Port();
  }
  void TearDown() override {
    probe->Dispose();
    // The clock is installed through a static function and reads the stepped time, so it is taken
    // out before the world of this test goes.
    NetworkManager::SetClock(nullptr);
  }

  // Steps frames of `frameTime` until done() holds; false after 20 s of real time.
  bool StepUntil(const std::function<bool()>& done, float frameTime = 0.05f) {
    // The limit is in real time because the stepped clock may stand still, as it does with a frame
    // time of 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      t.Step(1, frameTime);
      // The pause gives the server's threads real time to work; without it the loop would spin
      // through frames while an answer is on its way.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // With the clock standing still, so that no attempt can time out however slow the machine.
  bool Delivered(std::size_t count) {
    // The count is the total since seen was last cleared, so a second wait in one test passes 2.
    // Waiting for the queue to be idle as well makes sure that no retry is still running when the
    // assertions start.
    return StepUntil([&] { return probe->seen.size() >= count && !manager->IsExecuting(); }, 0.0f);
  }
  int TimeoutLogs() const {
    int count = 0;
    // Each comparison adds 0 or 1. The whole message must match, so other lines about HTTP
    // requests do not count.
    for (const auto& r : log.Records()) count += r.message == "# HTTP request timeout, IsDone:False";
    return count;
  }
};

TEST_F(NetworkClient, RequestsOfOneFrameGoOneAfterTheOtherWithTheWireHeaders) {
  // The 200 ms delay holds the first request open. Were the second sent early, it would arrive
  // while the first is being answered and be marked as overlapped.
  server.SetScript(1, [](int) { return FaultServer::Reply{Fault::None, "0", "", R"({"n":1})", 200}; });
  server.SetScript(2, [](int) { return FaultServer::Reply{Fault::None, "0", "", R"({"n":2})"}; });
  probe->DoHttpRequest(1, {{"a", 1}});
  // Goes to the manager directly, which allows raw bytes and an authorization code. The answer is
  // passed on to the probe by hand so that both land in the same list.
  manager->Request(2, {0, 1, 255}, "code-from-settings",
                   [this](std::unique_ptr<HttpResponse> r) { probe->HandleProtocolResponse(std::move(r)); });
  // Both requests exist as scene objects before any frame has run, so the second one is waiting
  // and not merely created later.
  const auto pending = t.world().FindObjectsOfType<HttpRequest>(true);
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0]->GetSceneObject().Name(), "HTTP_REQUEST_1");
  EXPECT_EQ(pending[0]->GetTransform().Parent(), &manager->GetTransform());
  ASSERT_TRUE(Delivered(2));

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].msgId, 1);
  EXPECT_EQ(requests[1].msgId, 2);
  EXPECT_FALSE(requests[1].overlapped);  // the second left only after the first was answered
  // The counter starts near the bottom of the 32-bit range, at -2147483648 + 1 for the first
  // request, and rises by one for the next.
  EXPECT_EQ(requests[0].sessionID, "-2147483647");
  EXPECT_EQ(requests[1].sessionID, "-2147483646");
  EXPECT_EQ(requests[0].contentType, "application/octet-stream");
  EXPECT_EQ(requests[0].body, R"({"a":1})");
  // The explicit length is needed because the first byte is zero; a plain literal would give an
  // empty string.
  EXPECT_EQ(requests[1].body, std::string("\x00\x01\xff", 3));
  EXPECT_EQ(requests[0].authorization, "");  // no code, no header
  EXPECT_EQ(requests[1].authorization, "code-from-settings");
  EXPECT_FALSE(log.Contains("code-from-settings"));
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_EQ(probe->seen[0].body, R"({"n":1})");
  EXPECT_EQ(probe->seen[1].body, R"({"n":2})");
  EXPECT_TRUE(log.Contains("#NetworkController::Request, msg id: 1"));
  EXPECT_TRUE(log.Contains("# (WWW)HTTP successed, time cost:"));
  t.Step();
  EXPECT_TRUE(t.world().FindObjectsOfType<HttpRequest>(true).empty());  // ended with their requests
}

TEST_F(NetworkClient, TheServersSessionIdRaisesTheCounter) {
  // The server answers with session id 500, far above the client's own negative counter. The
  // counter jumps to 500 and the following request carries 501.
  server.SetScript(1, [](int) { return FaultServer::Reply{Fault::None, "0", "500"}; });
  probe->DoHttpRequest(1, {});
  ASSERT_TRUE(Delivered(1));
  EXPECT_EQ(manager->CurrentSessionIndex, 500);
  probe->DoHttpRequest(2, {});
  ASSERT_TRUE(Delivered(2));
  EXPECT_EQ(server.Requests()[1].sessionID, "501");
  EXPECT_TRUE(log.Contains("HttpRequest::DoCompleted, response code: 0, sessionID: 500"));
}

TEST_F(NetworkClient, AStalledExchangeIsAbandonedAndTriedAtMostThreeTimes) {
  // Silence holds the answer back until the server is destroyed or 30 s have passed, far longer
  // than this test needs, so each attempt has to end by the client's own time limit.
  server.SetScript(1, [](int) { return FaultServer::Reply{Fault::Silence}; });
  probe->DoHttpRequest(1, {});
  for (int attempt = 1; attempt <= 3; ++attempt) {
    // The clock stands still until the attempt has reached the server, then runs past the limit.
    ASSERT_TRUE(StepUntil([&] { return server.Count() >= std::size_t(attempt); }, 0.0f));
    // No game time passed while the attempt was on its way, so the timeouts so far belong to the
    // attempts before it: 0, then 1, then 2.
    EXPECT_EQ(TimeoutLogs(), attempt - 1);
    ASSERT_TRUE(StepUntil([&] { return TimeoutLogs() == attempt; }, 0.25f));
  }
  ASSERT_TRUE(Delivered(1));
  EXPECT_EQ(server.Count(), 3u);
  EXPECT_EQ(probe->seen[0].code, kFailed);
  EXPECT_EQ(probe->seen[0].body, "");
  // The world may end with an exchange still waiting for its answer.
  probe->DoHttpRequest(1, {});
  // The fourth request in total: three attempts of the first exchange and one of this. The test
  // ends here with that answer outstanding.
  ASSERT_TRUE(StepUntil([&] { return server.Count() == 4; }, 0.0f));
}

TEST_F(NetworkClient, SuccessAtTheThirdAttemptDeliversOnlyThatAnswer) {
  // The server counts attempts per message id from 1: the first loses its connection, the second
  // gets a 503 and the third is answered.
  server.SetScript(1, [](int attempt) {
    if (attempt == 1) return FaultServer::Reply{Fault::DropConnection};
    if (attempt == 2) return FaultServer::Reply{Fault::ServerError};
    return FaultServer::Reply{Fault::None, "0", "", "third"};
  });
  probe->DoHttpRequest(1, {});
  ASSERT_TRUE(Delivered(1));
  // Ten more frames leave room for a late second delivery or a fourth attempt to show itself.
  t.Step(10);
  EXPECT_EQ(server.Count(), 3u);
  ASSERT_EQ(probe->seen.size(), 1u);
  EXPECT_EQ(probe->seen[0].code, 0);
  EXPECT_EQ(probe->seen[0].body, "third");
  EXPECT_TRUE(log.Contains("# (WWW)Retry http request. id:1, error:HTTP 503"));
}

TEST_F(NetworkClient, FailuresThatEndInTheFailureCode) {
  struct Case {
    const char* name;
    Fault fault;
  };
  for (const Case& c : {Case{"server error", Fault::ServerError}, Case{"dropped connection", Fault::DropConnection},
                        Case{"body over the limit", Fault::Oversized}}) {
    SCOPED_TRACE(c.name);
    // The server's count runs on through the cases, 0, 3 and 6 at the start of each, so the
    // difference is what shows three attempts.
    const std::size_t before = server.Count();
    // Without this the answer of the previous case would satisfy Delivered(1) at once.
    probe->seen.clear();
    server.SetScript(3, [&c](int) { return FaultServer::Reply{c.fault}; });
    probe->DoHttpRequest(3, {});
    ASSERT_TRUE(Delivered(1));
    EXPECT_EQ(server.Count() - before, 3u);
    EXPECT_EQ(probe->seen[0].code, kFailed);
  }
}

TEST_F(NetworkClient, AnswersThatAreNotDeliveredAndErrorCodes) {
  // An appcode that is not an integer: logged, not delivered, and the queue goes on.
  server.SetScript(1, [](int) { return FaultServer::Reply{Fault::BadAppCode}; });
  server.SetScript(2, [](int) { return FaultServer::Reply{Fault::None, "7"}; });   // a handled error code
  server.SetScript(3, [](int) { return FaultServer::Reply{Fault::None, "42"}; });  // an unhandled one
  std::vector<std::int32_t> errorEvents;
  EventReceiver listener;
  listener.SubscribeToEvent(HttpErrorEvent::EVENT_NAME,
                            [&](BaseEvent& e) { errorEvents.push_back(static_cast<HttpErrorEvent&>(e).ErrorCode); });
  probe->DoHttpRequest(1, {});
  probe->DoHttpRequest(2, {});
  probe->DoHttpRequest(3, {});
  // Delivered does not fit here, since just one of the three answers reaches the probe. The wait
  // is for three requests and an idle queue; a retry would push the count past 3.
  ASSERT_TRUE(StepUntil([&] { return server.Count() == 3 && !manager->IsExecuting(); }, 0.0f));
  EXPECT_TRUE(log.Contains("# Exception catched,"));
  ASSERT_EQ(probe->seen.size(), 1u);
  EXPECT_EQ(probe->seen[0].msgId, 2);
  EXPECT_EQ(probe->seen[0].code, 7);
  // Code 7 has a handler and so raises no event, while 42 has none and is announced as an event
  // instead.
  EXPECT_EQ(errorEvents, std::vector<std::int32_t>{42});
  EXPECT_EQ(server.Count(), 3u);  // a bad appcode is not retried
  listener.Dispose();
}

TEST_F(NetworkClient, WithoutAHostTheRequestFailsAtOnceWithoutTraffic) {
  manager->HttpServerHost.clear();
  probe->DoHttpRequest(1, {});
  // The failure still arrives through the normal handler, so a caller sees the same code as after
  // three failed attempts.
  ASSERT_TRUE(Delivered(1));
  EXPECT_EQ(probe->seen[0].code, kFailed);
  EXPECT_EQ(server.Count(), 0u);
  EXPECT_TRUE(log.Contains("#HttpRequest::Run, no server host set for msg id: 1"));
}

TEST_F(NetworkClient, AnOfflineSystemAnswersAfterItsDelayWithoutTraffic) {
  probe->SetDoOffline(true);
  EXPECT_FLOAT_EQ(probe->OfflineDelayTime(), 0.5f);
  probe->DoHttpRequest(1, {{"echo", true}});
  // The checks at 0.4 s and 0.7 s keep clear of 0.5 s, where the rounding of summed tenths could
  // decide the outcome.
  t.Step(4, 0.1f);  // 0.4 s
  EXPECT_TRUE(probe->seen.empty());
  t.Step(3, 0.1f);  // due at 0.5 s, answered on the frame after
  ASSERT_EQ(probe->seen.size(), 1u);
  EXPECT_EQ(probe->seen[0].body, R"({"echo":true})");
  // A message without an offline handler still goes to the server.
  probe->DoHttpRequest(2, {});
  // The offline answer is still in seen, so the total to wait for is 2, although the server gets
  // one request.
  ASSERT_TRUE(Delivered(2));
  ASSERT_EQ(server.Count(), 1u);
  EXPECT_EQ(server.Requests()[0].msgId, 2);
}

class DatagramProbe final : public UdpBaseSystem<DatagramProbe> {};

TEST_F(NetworkClient, TheDatagramSystemSendsNothingAndTheDefaultAccountServiceOnlyReports) {
  DatagramProbe datagrams;
  datagrams.Init();
  datagrams.SetIPPort("10.0.0.7", 9000);
  EXPECT_EQ(datagrams.IP(), "10.0.0.7");
  EXPECT_EQ(datagrams.Port(), 9000);
  datagrams.DoProtocolRequest(1, std::make_unique<StringByteProvider>("{}"));
  BaseSystem plain;
  plain.Init();
  plain.DoProtocolRequest(1, std::make_unique<PureByteProvider>());
  EXPECT_TRUE(log.Contains("#BaseSystem::DoProtocolRequestImpl, system: TamberGameFramework.BaseSystem does not implement"));
  t.Step(5);
  // Neither system fell back to the HTTP queue: the server saw nothing and the manager has nothing
  // running.
  EXPECT_EQ(server.Count(), 0u);
  EXPECT_FALSE(manager->IsExecuting());

  DefaultSDK sdk;
  sdk.Init();
  sdk.Register({{"Account", "ada"}});
  EXPECT_TRUE(log.Contains("#DefaultSDK::Init, select default sdk..."));
  // The account name given to Register turns up in the log, which is the one effect checked here.
  EXPECT_TRUE(log.Contains("ada"));
  datagrams.Dispose();
  plain.Dispose();
  sdk.Dispose();
}

}  // namespace
