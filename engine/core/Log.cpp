/*
 * Sends messages to stderr and to registered listeners. The logging calls differ in type and in
 * how they get a stack trace, then all meet in Write. One shared registry holds the listeners and
 * the console switch; its mutex is held to read or change them, but not while a message is
 * delivered.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/StackTrace.h"

namespace engine {
namespace {

// The mutex guards the other members. Listeners are kept, and called, in the order they were
// added.
struct Registry {
  std::mutex mutex;
  std::vector<std::pair<LogListenerId, LogListener>> listeners;
  LogListenerId nextId = 1;
  bool console = true;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Only listeners read stack traces, and taking one costs far more than the
// message: without a listener none is taken.
bool AnyListener() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // The answer may be out of date once the lock is released: a listener added just afterwards can
  // receive that message with an empty stack trace.
  return !registry.listeners.empty();
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Debug::Write(LogType type, std::string_view message, const std::string& stackTrace) {
  auto& registry = TheRegistry();
  // Listeners are copied and called without the lock, because one that logs or removes itself
  // would otherwise lock the same mutex twice. A listener removed by another thread during
  // delivery may therefore still get this message.
  std::vector<LogListener> listeners;
  bool console = false;
  {
    std::lock_guard lock(registry.mutex);
    console = registry.console;
    for (auto& [id, listener] : registry.listeners) listeners.push_back(listener);
  }
  // A string_view need not end in a null character, so its length is passed along.
  if (console) std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), int(message.size()), message.data());
  const std::string condition(message);
  for (auto& listener : listeners) listener(condition, stackTrace, type);
}

void Debug::Log(std::string_view message) {
  Write(LogType::Log, message, AnyListener() ? CaptureStackTrace(1) : std::string());
}
void Debug::LogWarning(std::string_view message) {
  Write(LogType::Warning, message, AnyListener() ? CaptureStackTrace(1) : std::string());
}
void Debug::LogError(std::string_view message) {
  Write(LogType::Error, message, AnyListener() ? CaptureStackTrace(1) : std::string());
}
void Debug::LogAssertion(std::string_view message) {
  Write(LogType::Assert, message, AnyListener() ? CaptureStackTrace(1) : std::string());
}
void Debug::LogException(const std::exception& error) { Write(LogType::Exception, error.what(), StackTraceOf(error)); }

LogListenerId Debug::AddLogListener(LogListener listener) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Ids count up from 1 and are not handed out again after removal, so an old id cannot remove a
  // newer listener.
  const auto id = registry.nextId++;
  registry.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Debug::RemoveLogListener(LogListenerId id) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Debug::SetConsoleEnabled(bool enabled) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.console = enabled;
}

}  // namespace engine
