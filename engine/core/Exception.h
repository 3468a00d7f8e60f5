// The engine's exceptions, one family that remembers the stack where it was
// thrown, so the component guard can log where a failure came from. Which
// one is for what (and when to answer with a Result instead) is the error
// style in docs/architecture.md:
//
//   Exception         misuse or a broken invariant: the calling code is wrong
//   InputError        outside input that cannot be used; thrown only inside a
//                     reader, which catches it at its edge and goes on
//   EnvironmentError  the machine refused an operation that has no value to
//                     answer with (a store that cannot write, a full disk)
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

class InputError : public Exception {
 public:
  using Exception::Exception;
};

class EnvironmentError : public Exception {
 public:
  using Exception::Exception;
};

// The stack of an engine::Exception, or the stack at the catch site for others.
std::string StackTraceOf(const std::exception& error);

}  // namespace engine
