// A private redis-server for one test suite, on a free loopback port, with
// nothing written to disk; stopped by its pid when the object goes.
#pragma once

#include <string>

#include <sys/types.h>

namespace testing_support {

class RedisProcess {
 public:
  RedisProcess();
  ~RedisProcess();
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  bool Running() const { return pid > 0; }
  int Port() const { return port; }
  const std::string& Failure() const { return failure; }

 private:
  bool StartOn(int candidate);
  void Stop();

  pid_t pid = -1;
  int port = 0;
  std::string failure;
};

}  // namespace testing_support
