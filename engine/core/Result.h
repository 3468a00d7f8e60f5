// The answer of an operation whose failure is an ordinary outcome: a value,
// or the reason there is none, in words for a log line or a message (or, where
// the caller acts on more than words, a small struct of its own). Opening what
// the machine may refuse (a window, a GL context, an audio device) and reading
// outside input at a public entry point answer with one.
//
//   Result<std::unique_ptr<Window>> window = Window::Create(options);
//   if (!window) return Fail("no window: " + window.error());
#pragma once

#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace engine {

template <class T, class Reason = std::string>
using Result = tl::expected<T, Reason>;

// The failed side of a Result in words: `return Fail("the file is empty");`
// (a reason of another type: `return tl::unexpected(reason);`).
inline tl::unexpected<std::string> Fail(std::string reason) { return tl::unexpected<std::string>(std::move(reason)); }

}  // namespace engine
