// A log file writer, one component per file: Init starts the file with a
// header, WriteLog appends one record per engine log message. Every write
// opens, appends, flushes and closes the file, so each record is on disk when
// the call returns. The application manager decides which messages go to
// which writer. Engine messages arrive on the thread that logged them (an
// ads callback thread, say), so a write holds the writer's lock: records
// from two threads never mix in the file.
//
// File format, each write followed by "\n":
//   header:  "\n" + 51 "-", then "## Start  " + time, then 51 "-" + "\n"
//   record:  "<" + type + "> " + time + " \nMessage: " + message + "\nTrace: " + trace
// with times as local "yyyy-MM-dd HH:mm:ss".
#pragma once

#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class Logger : public MonoExtension {
 public:
  // The file name of a log started now: local "yyyy-MM-dd HH.mm.ss" + ".txt".
  static std::string FileNameForNow();

  // Remembers the file, creates its folder, writes the header and logs
  // "## Create log : " + the full path.
  void Init(const std::string& path, const std::string& file);
  void WriteLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
  // Appends content and a line end; nothing for empty content. Answers false
  // when the file cannot be written. Such a failure is reported on stderr
  // (once per writer), never through the engine log, which would feed it
  // back here.
  bool Write(const std::string& content);

  const std::string& RootPath() const { return rootPath; }
  const std::string& FileName() const { return fileName; }
  const std::string& FullPath() const { return fullPath; }

 private:
  std::string rootPath;
  std::string fileName;
  std::string fullPath;
  std::mutex writeLock;
  bool failureReported = false;  // under writeLock
};

}  // namespace TamberGameFramework
