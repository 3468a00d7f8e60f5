// The engine's error type: remembers the stack where it was thrown, so the
// component guard can log where a failure came from.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message);
  const std::string& StackTrace() const { return stackTrace; }

 private:
  std::string stackTrace;
};

// The stack of an engine::Exception, or the stack at the catch site for others.
std::string StackTraceOf(const std::exception& error);

}  // namespace engine
