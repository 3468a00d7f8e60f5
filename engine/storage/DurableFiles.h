// Makes the data folder's writes outlive the program where the file system is
// only a cache of the real store. On desktops a committed write is already on
// disk and this does nothing. In a browser the data folder is IndexedDB
// mirrored in memory (IDBFS, mounted and loaded by the page before the game
// starts); each call schedules one copy of the folder back to IndexedDB, and
// calls made while a copy runs are merged into one more copy after it.
#pragma once

namespace engine {

class DurableFiles {
 public:
  // After a write that must survive the tab being closed (preferences, scores).
  static void Persist();
};

}  // namespace engine
