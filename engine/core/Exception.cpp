/*
 * Records the stack as an engine exception is constructed; StackTraceOf tells such exceptions from
 * others by their dynamic type.
 */
#include "engine/core/Exception.h"

#include "engine/core/StackTrace.h"

namespace engine {

Exception::Exception(const std::string& message)
    : std::runtime_error(message), stackTrace(CaptureStackTrace(1)) {}

std::string StackTraceOf(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->StackTrace();
  return CaptureStackTrace(1);
}

}  // namespace engine
