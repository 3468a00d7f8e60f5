// A read-only zip archive held in memory (the container of asset bundles),
// read with minizip on every platform. Lists the archive's files with their
// stored paths and reads them whole. Entries whose names are not safe
// relative paths (absolute, with "..", "." or empty components, backslashes,
// control characters, more than kMaxFolderDepth folders) are left out with a
// warning; folders are not entries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class ZipArchive {
 public:
  // Largest entry read: a declared size above it is refused rather than
  // allocated (a damaged or hostile archive may declare anything).
  static constexpr std::uint64_t kMaxEntrySize = 256ull << 20;
  // Deepest folder nesting of an entry; deeper ones are not content.
  static constexpr int kMaxFolderDepth = 32;

  // The reason when the bytes are not a zip archive. The archive reads
  // `bytes` in place: they must outlive it.
  static Result<std::unique_ptr<ZipArchive>> Open(const std::vector<std::uint8_t>& bytes, const std::string& label);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Stored paths of the files, sorted.
  const std::vector<std::string>& Entries() const { return entries; }
  // The whole file; empty when it cannot be read (the reason is logged).
  std::optional<std::vector<std::uint8_t>> Read(std::size_t entry) const;

  static bool IsSafeEntryName(const std::string& name);

  struct Stream;  // the archive's bytes as minizip reads them

 private:
  ZipArchive(std::unique_ptr<Stream> stream, void* handle, std::string label);
  bool List();

  std::unique_ptr<Stream> stream;
  void* handle;  // unzFile
  std::string label;
  std::vector<std::string> entries;
  std::vector<std::uint64_t> positions;  // minizip's directory offsets, per entry
};

}  // namespace engine
