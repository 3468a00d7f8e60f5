// A disk that fills up on demand, for the stores on SQLite: while a FullDisk
// is full, every write to a database file opened during its life fails as a
// full disk does (SQLITE_FULL); reads still work.
#pragma once

namespace testing_support {

class FullDisk {
 public:
  // Makes the failing file system SQLite's default for the scope.
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void SetFull(bool full);
  // Writes refused since the scope began.
  int RefusedWrites() const;
};

}  // namespace testing_support
