/*
 * Captures the calling thread's stack through execinfo and turns each symbol line into a readable
 * name, or yields an empty string where that header is missing.
 */
#include "engine/core/StackTrace.h"

#include <cxxabi.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define HUEBOX_HAS_BACKTRACE 1
#endif

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// backtrace_symbols gives "binary(mangled+0x12) [0xaddr]"; show the demangled name.
std::string DescribeFrame(const char* symbol) {
  std::string text = symbol;
  const auto open = text.find('(');
  const auto plus = text.find('+', open);
  // Without a name between '(' and '+', as in "app(+0x12) [0x1]", the raw line is kept. From
  // "app(_Z3foov+0x12) [0x1]" the part "_Z3foov" is cut out and becomes "foo()".
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  const std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it has to be released with free.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
  if (status != 0 || !demangled) return text;
  return demangled.get();
}

}  // namespace

#ifndef HUEBOX_HAS_BACKTRACE
// Platforms without execinfo (the web) log without stack traces.
std::string CaptureStackTrace(int) { return {}; }
#else
std::string CaptureStackTrace(int skipFrames) {
  constexpr int kMaxFrames = 48;
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  // The array and its strings are one malloc block, so freeing the array frees both.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
  if (!symbols) return {};
  std::string trace;
  // Frame 0 is this function; a skipFrames of 2 starts at frame 3. Stacks deeper than kMaxFrames
  // lose their outermost frames.
  for (int i = 1 + skipFrames; i < count; ++i) {
    trace += DescribeFrame(symbols.get()[i]);
    trace += '\n';
  }
  return trace;
}
#endif

}  // namespace engine
