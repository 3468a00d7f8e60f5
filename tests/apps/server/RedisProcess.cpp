/*
 * Runs a redis-server child process on a loopback port and holds its pid until the object is
 * destroyed. The constructor asks for a free port, and StartOn forks the server there and polls it
 * until it answers PING, exits or runs out of time. Only an answer sets pid and port, so Running()
 * is true once the server has replied. A failed try leaves its reason in failure, which a later
 * success does not clear, so Running() and not Failure() tells whether a server is up.
 */
#include "tests/apps/server/RedisProcess.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

// A port that was free a moment ago; redis may still lose it to someone else, so the caller retries.
int FreeLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // The zeroed address asks for port 0, which lets the kernel choose a port; getsockname reads the
  // choice back.
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(s);
  return port;
}

bool Answers(int port) {
  const timeval timeout{0, 200000};
  redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeout);
  bool ok = false;
  if (c && !c->err) {
    auto* reply = static_cast<redisReply*>(redisCommand(c, "PING"));
    // A PING is answered with a status reply; an error reply leaves ok false, so StartOn keeps
    // polling.
    ok = reply && reply->type == REDIS_REPLY_STATUS;
    if (reply) freeReplyObject(reply);
  }
  if (c) redisFree(c);
  return ok;
}

}  // namespace

RedisProcess::RedisProcess() {
  for (int tries = 0; tries < 5 && !Running(); ++tries) {
    if (StartOn(FreeLoopbackPort())) return;
    // A program that cannot be executed fails alike on every port, so trying again is pointless.
    // The text must match the one StartOn sets.
    if (failure.find("cannot be started") != std::string::npos) return;
  }
}

RedisProcess::~RedisProcess() { Stop(); }

bool RedisProcess::StartOn(int candidate) {
  if (candidate <= 0) {
    failure = "no free loopback port";
    return false;
  }
  const std::string portText = std::to_string(candidate);
  std::vector<std::string> args{"redis-server", "--port", portText, "--bind", "127.0.0.1", "--save", "",
                                "--appendonly", "no", "--daemonize", "no", "--loglevel", "warning"};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change until execvp has run.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    failure = "cannot fork";
    return false;
  }
  if (child == 0) {
    // Dies with the test, even a crashed one, and keeps none of the test runner's output pipes open.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp("redis-server", argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and 127 is the code StartOn looks for.
    _exit(127);
  }
  // Waits in real time, however busy the machine: the suite needs the server, not a speed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      failure = WIFEXITED(status) && WEXITSTATUS(status) == 127
                    ? "redis-server cannot be started (scripts/setup.sh installs it)"
                    : "redis-server exited at start on port " + portText;
      return false;  // most likely the port was taken meanwhile
    }
    if (Answers(candidate)) {
      pid = child;
      port = candidate;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  failure = "redis-server did not answer on port " + portText;
  return false;
}

void RedisProcess::Stop() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Zero means the child still runs; its pid means it has been reaped.
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Makes Running() false and a second Stop() harmless.
  pid = -1;
}

}  // namespace testing_support
