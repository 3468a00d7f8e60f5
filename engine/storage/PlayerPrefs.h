// Persistent preferences: int, float and text values by key, kept in an SQLite
// database in the data folder. A write is durable when the call returns: the
// database runs in WAL mode, so a crash or kill of the process at any moment
// keeps every write that returned (a power cut may still roll back the last
// ones). Failures of the store throw EnvironmentError. Main thread only
// (calls are serialised, so a stray call from another thread is still safe).
//
// Every key holds one value of one type. Reading a key with another type than
// the one it was stored with answers the default, as a missing key does;
// HasKey answers true for it, and a Set of any type replaces it.
//
// Opening a database that is corrupt or cannot be read as ours keeps the bad
// file aside (renamed with a ".corrupt-<time>" suffix), logs an error, and
// starts a new, empty one. A database in a folder that cannot be written is
// read into memory: its values are used, changes are not saved. When no
// database can be used at all, the values
// live in memory for the run, and so they do before Open and after Close.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Exception.h"

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "PlayerPrefs.sqlite";

  // Opens (or creates) the store in folder (creating the folder); the game
  // opens it in the data folder at start-up. Never throws: a store that cannot
  // be used is logged and replaced as described above.
  static void Open(const std::filesystem::path& folder);
  // Closes the database; the store is empty and in memory again.
  static void Close();
  // True while the values go to a database file.
  static bool IsPersistent();
  // True when the data folder is read-only: the stored values were read into
  // memory, and changes last for this run only.
  static bool IsReadOnly();
  // The database file in use, or an empty path for the in-memory store.
  static std::filesystem::path DatabasePath();

  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every write is already durable; this only folds the write-ahead log into
  // the main file.
  static void Save();
};

}  // namespace engine
