/*
 * Appends text records to one log file. Init fixes the path and writes the header, and WriteLog
 * formats a record; both go through Write, which holds the lock while it opens, appends and closes
 * the file. Init must come first, since Write uses the path it sets.
 */
#include "framework/core/Logger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {
namespace {

// Closes the file if the scope is left before the explicit close in Write.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string Logger::FileNameForNow() { return GeneralUtils::GetNowTime("%Y-%m-%d %H.%M.%S") + ".txt"; }

void Logger::Init(const std::string& path, const std::string& file) {
  rootPath = path;
  fileName = file;
  // The parts are joined as they are, so path must end with a separator: "logs/" and "a.txt" give
  // "logs/a.txt".
  fullPath = path + file;
  std::error_code error;
  if (!std::filesystem::exists(rootPath, error)) {
    std::filesystem::create_directories(rootPath, error);
    // A failure here does not stop Init; Write tries to create the folder again.
    if (error) engine::Debug::LogError("# " + error.message());
  }
  Write("\n---------------------------------------------------");
  Write("## Start  " + GeneralUtils::GetNowTime());
  Write("---------------------------------------------------\n");
  engine::Debug::Log("## Create log : " + fullPath);
}

void Logger::WriteLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
  Write(fmt::format("<{0}> {1} \nMessage: {2}\nTrace: {3}", engine::LogTypeName(type), GeneralUtils::GetNowTime(),
                    logString, stackTrace));
}

bool Logger::Write(const std::string& content) {
  if (content.empty()) return true;
  std::lock_guard guard(writeLock);
  const std::filesystem::path target(fullPath);
  std::error_code error;
  if (target.has_parent_path() && !std::filesystem::exists(target.parent_path(), error)) {
    std::filesystem::create_directories(target.parent_path(), error);
  }
  bool written = false;
  {
    // Append mode creates a missing file and keeps earlier content; binary mode keeps "\n" as a
    // single byte on Windows too.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fullPath.c_str(), "ab"));
    if (file) {
      written = std::fwrite(content.data(), 1, content.size(), file.get()) == content.size() &&
                std::fputc('\n', file.get()) != EOF && std::fflush(file.get()) == 0;
      // release() prevents a second close by the deleter. fclose stands first in the expression so
      // that it runs even after a failed write, and its own failure counts too.
      written = std::fclose(file.release()) == 0 && written;
    }
  }
  if (!written && !failureReported) {
    failureReported = true;
    std::fprintf(stderr, "Logger: cannot append to '%s': %s\n", fullPath.c_str(), std::strerror(errno));
  }
  return written;
}

}  // namespace TamberGameFramework
