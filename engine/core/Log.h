// The engine log: every message goes to stderr and to the log-message listeners
// (the framework's file loggers hook in here).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

using LogListener = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;
using LogListenerId = std::uint64_t;

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogAssertion(std::string_view message);
  static void LogException(const std::exception& error);
  static void Write(LogType type, std::string_view message, const std::string& stackTrace);

  static LogListenerId AddLogListener(LogListener listener);
  static void RemoveLogListener(LogListenerId id);

  // Messages below this level are not echoed to stderr (listeners still get them).
  static void SetConsoleEnabled(bool enabled);
};

}  // namespace engine
