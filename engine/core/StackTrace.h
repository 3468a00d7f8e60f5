// Readable call stacks for log records and exceptions.
#pragma once

#include <string>

namespace engine {

// The calling thread's stack, one demangled frame per line, innermost first.
// skipFrames drops the given number of innermost frames (the capture itself is
// never shown).
std::string CaptureStackTrace(int skipFrames = 0);

}  // namespace engine
