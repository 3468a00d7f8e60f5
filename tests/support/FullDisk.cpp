/*
 * Puts a thin layer between SQLite and its default file system so that writes can be refused on
 * demand. FullDisk registers a copy of the default VFS whose Open lets the real one open the file
 * and then installs kMethods in front of it. From then on each file call lands in a function here
 * that forwards it to the real file, except that Write first looks at the shared flag set through
 * SetFull. Files opened before the layer became the default bypass it.
 */
#include "tests/support/FullDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace testing_support {
namespace {

// Process-wide because SQLite calls the file methods as plain functions with no FullDisk at hand.
// Two scopes therefore must not overlap: starting or ending one resets the flag for both.
std::atomic<bool> diskIsFull{false};
std::atomic<int> refusedWrites{0};
sqlite3_vfs* realVfs = nullptr;

// Our file: the methods table first, the real file's state right after it.
struct ShimFile {
  // Must stay the first member: SQLite passes back a sqlite3_file pointer, which is cast to
  // ShimFile. Real() then points just past this struct, into the extra room that szOsFile asks
  // for.
  sqlite3_file base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->Real(); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
// A refused write leaves the real file untouched and is counted. Truncate and Sync are passed on
// even while the disk is full.
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (diskIsFull) {
    ++refusedWrites;
    return SQLITE_FULL;
  }
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// Version 2 includes the shared-memory calls used by write-ahead logging but not the
// memory-mapping pair, which is why the last two entries may be null.
const sqlite3_io_methods kMethods = {
    2,     Close,    Read,     Write,    Truncate, Sync,       FileSize,  Lock,     Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr};

// SQLite closes any file whose pMethods is set, even after a failed open, so the pointer stays
// null until the real open has worked. The real VFS is passed on, not the shim, whose pAppData has
// been cleared.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  shim->base.pMethods = nullptr;
  const int code = realVfs->xOpen(realVfs, name, shim->Real(), flags, outFlags);
  if (code == SQLITE_OK && shim->Real()->pMethods) shim->base.pMethods = &kMethods;
  return code;
}

sqlite3_vfs& ShimVfs() {
  static sqlite3_vfs vfs = [] {
    // Looked up once, before the shim is first registered as the default; afterwards this call
    // would find the shim itself and Open would call itself.
    realVfs = sqlite3_vfs_find(nullptr);
    sqlite3_vfs copy = *realVfs;
    copy.iVersion = realVfs->iVersion;
    // SQLite allocates this many bytes per file, so the shim's header is added to what the real
    // VFS needs.
    copy.szOsFile = int(sizeof(ShimFile)) + realVfs->szOsFile;
    copy.zName = "full-disk";
    copy.pAppData = nullptr;
    copy.xOpen = Open;
    return copy;
  }();
  return vfs;
}

}  // namespace

FullDisk::FullDisk() {
  sqlite3_initialize();
  sqlite3_vfs& vfs = ShimVfs();
  sqlite3_vfs_register(&vfs, 1);
  diskIsFull = false;
  refusedWrites = 0;
}

FullDisk::~FullDisk() {
  diskIsFull = false;
  // Only the default changes back. The shim stays registered and is static, so a database still
  // open on it keeps working.
  sqlite3_vfs_register(realVfs, 1);
}

void FullDisk::SetFull(bool full) { diskIsFull = full; }

int FullDisk::RefusedWrites() const { return refusedWrites; }

}  // namespace testing_support
