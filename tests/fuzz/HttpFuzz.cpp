// HTTP responses: a loopback server answers one request with the input's
// bytes and closes; the request is polled to its end as the frame loop does.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/net/WebRequest.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Sends each input through a real socket: a thread running Answer plays the server while the
// calling thread steps the world until the request is done or five seconds have passed. The
// Listener is opened once and keeps its port for the whole run. Each input gets its own server
// thread, which is joined before the target returns.
struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 8);
    // The port was left at 0, so the system picked a free one; it is read back here for the URL.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
};

void Answer(int listener, const std::string& response) {
  const int client = ::accept(listener, nullptr, nullptr);
  if (client < 0) return;
  char request[4096];
  (void)::recv(client, request, sizeof request, 0);
  for (std::size_t sent = 0; sent < response.size();) {
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into an error instead of a signal that would end the process.
    const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += std::size_t(n);
  }
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::World& world = fuzzing::Setup();
  static Listener listener;
  static const bool limited = [] {
    engine::WebRequest::SetLimits({1, 1, 2});
    return true;
  }();
  (void)limited;
  std::thread server(Answer, listener.fd, fuzzing::Text(data, size));
  auto request = engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(listener.port) + "/fuzz");
  const auto start = std::chrono::steady_clock::now();
  while (!request->IsDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    world.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!request->IsDone()) request->Abort();
  // A std::thread destroyed while still joinable would terminate the process.
  server.join();
  request->Bytes();
  request->ResponseHeader("content-type");
  return 0;
}
