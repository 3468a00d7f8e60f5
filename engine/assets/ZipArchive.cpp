/*
 * Gives minizip a set of file callbacks over a block of memory, so an archive is read without
 * touching the disk. Open builds the stream, opens the handle and calls List, which walks the
 * directory once and records each accepted name with its directory offset. Read later jumps
 * straight to that offset and unpacks one entry. The handle keeps a raw pointer to the stream, so
 * the stream must stay at one address until the handle is closed.
 */
#include "engine/assets/ZipArchive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

// minizip reads through these callbacks; the stream is the archive's bytes.
struct ZipArchive::Stream {
  const std::uint8_t* data;
  std::uint64_t size;
  // Never passes size: ReadStream clamps to what is left and SeekStream refuses to go beyond the
  // end. ReadStream's subtraction relies on this.
  std::uint64_t position = 0;
};

namespace {

using Stream = ZipArchive::Stream;

// The opaque pointer is the Stream itself, and returning it makes it the file argument of the
// other callbacks. The path is ignored.
voidpf OpenStream(voidpf opaque, const void*, int) { return opaque; }

uLong ReadStream(voidpf, voidpf file, void* buffer, uLong length) {
  auto* s = static_cast<Stream*>(file);
  const std::uint64_t count = std::min<std::uint64_t>(length, s->size - s->position);
  if (count) std::memcpy(buffer, s->data + s->position, static_cast<std::size_t>(count));
  s->position += count;
  return static_cast<uLong>(count);
}

// Zero bytes written tells minizip that the write failed; the archive is read-only.
uLong WriteStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellStream(voidpf, voidpf file) { return static_cast<Stream*>(file)->position; }

long SeekStream(voidpf, voidpf file, ZPOS64_T offset, int origin) {
  auto* s = static_cast<Stream*>(file);
  std::uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size; break;
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    default: return -1;
  }
  // Compares against the room left rather than adding first, so a huge offset cannot wrap round.
  // With size 100 and base 90, offset 10 lands on the end and 11 is refused. Offsets are unsigned,
  // so a backward seek from the current position or the end is refused as well.
  if (offset > s->size - std::min(base, s->size)) return -1;
  s->position = base + offset;
  return 0;
}

// Frees nothing, because the ZipArchive owns the stream.
int CloseStream(voidpf, voidpf) { return 0; }
int ErrorStream(voidpf, voidpf) { return 0; }

zlib_filefunc64_def MemoryFunctions(Stream* stream) {
  zlib_filefunc64_def functions{};
  functions.zopen64_file = OpenStream;
  functions.zread_file = ReadStream;
  functions.zwrite_file = WriteStream;
  functions.ztell64_file = TellStream;
  functions.zseek64_file = SeekStream;
  functions.zclose_file = CloseStream;
  functions.zerror_file = ErrorStream;
  functions.opaque = stream;
  return functions;
}

bool IsFolder(const std::string& name) { return !name.empty() && name.back() == '/'; }

}  // namespace

bool ZipArchive::IsSafeEntryName(const std::string& name) {
  if (name.empty() || name.size() > 1024 || name.front() == '/') return false;
  // Counts slashes, so 32 folders pass and 33 do not.
  if (std::count(name.begin(), name.end(), '/') > kMaxFolderDepth) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
  }
  std::size_t start = 0;
  // Runs while start is at most the size, so that a trailing slash is caught: for "a/" the second
  // round has start 2 and an empty part, which is refused. For "a/b" the parts are "a" and "b",
  // then start is 4 and the loop ends.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part(name.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::Open(const std::vector<std::uint8_t>& bytes, const std::string& label) {
  auto stream = std::make_unique<Stream>(Stream{bytes.data(), bytes.size()});
  zlib_filefunc64_def functions = MemoryFunctions(stream.get());
  // The label only fills the path argument, which OpenStream ignores.
  unzFile handle = unzOpen2_64(label.c_str(), &functions);
  if (!handle) return Fail("not a zip archive");
  // From here the archive owns both stream and handle, so a failing List closes them through the
  // destructor. Moving the unique_ptr does not move the Stream, so minizip's pointer stays valid.
  std::unique_ptr<ZipArchive> archive(new ZipArchive(std::move(stream), handle, label));
  if (!archive->List()) return Fail("its list of files cannot be read");
  return archive;
}

ZipArchive::ZipArchive(std::unique_ptr<Stream> stream, void* handle, std::string label)
    : stream(std::move(stream)), handle(handle), label(std::move(label)) {}

// Closes the handle in the destructor body, before the stream member it reads through is
// destroyed.
ZipArchive::~ZipArchive() { unzClose(static_cast<unzFile>(handle)); }

// Fills entries and positions. A directory that cannot be walked fails the whole archive, while an
// entry with a bad name is only skipped.
bool ZipArchive::List() {
  auto* zip = static_cast<unzFile>(handle);
  std::vector<std::pair<std::string, std::uint64_t>> found;
  for (int status = unzGoToFirstFile(zip); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(zip)) {
    if (status != UNZ_OK) return false;
    unz_file_info64 info{};
    // minizip may write 1024 bytes and adds no NUL when the name fills them; the spare zeroed byte
    // ends the string.
    char name[1025] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // The stored name may hold bytes past a NUL or past our buffer: compare lengths.
    const std::string text(name);
    if (info.size_filename >= sizeof name || text.size() != info.size_filename) {
      Debug::LogWarning(fmt::format("Asset bundle '{}': an entry with an unreadable name is skipped", label));
      continue;
    }
    if (IsFolder(text)) continue;
    if (!IsSafeEntryName(text)) {
      Debug::LogWarning(fmt::format("Asset bundle '{}': the entry '{}' is not a safe relative name and is skipped",
                                    label, text));
      continue;
    }
    found.emplace_back(text, unzGetOffset64(zip));
  }
  // Pairs sort by name and then by offset, so of two entries with one name the lower directory
  // offset survives: "a" at 90 and "a" at 40 leaves 40.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              found.end());
  // The two vectors run in parallel: positions[i] belongs to entries[i].
  for (auto& [name, position] : found) {
    entries.push_back(std::move(name));
    positions.push_back(position);
  }
  return true;
}

// Const, yet it moves minizip's current-file cursor in the shared handle, so calls on one archive
// must not overlap. An index past the end gives nullopt without a warning.
std::optional<std::vector<std::uint8_t>> ZipArchive::Read(std::size_t entry) const {
  if (entry >= entries.size()) return std::nullopt;
  auto* zip = static_cast<unzFile>(handle);
  unz_file_info64 info{};
  if (unzSetOffset64(zip, positions[entry]) != UNZ_OK ||
      unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    Debug::LogWarning(fmt::format("Asset bundle '{}': '{}' cannot be found in the archive", label, entries[entry]));
    return std::nullopt;
  }
  // Besides bounding the allocation, the limit keeps the size within the unsigned length that the
  // read below takes.
  if (info.uncompressed_size > kMaxEntrySize) {
    Debug::LogWarning(fmt::format("Asset bundle '{}': '{}' declares {} bytes, more than an entry may hold", label,
                                  entries[entry], info.uncompressed_size));
    return std::nullopt;
  }
  if (unzOpenCurrentFile(zip) != UNZ_OK) {
    Debug::LogWarning(fmt::format("Asset bundle '{}': '{}' cannot be opened", label, entries[entry]));
    return std::nullopt;
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(info.uncompressed_size));
  // An empty vector may have a null data(), so a zero-length entry skips this read.
  const int read = data.empty() ? 0 : unzReadCurrentFile(zip, data.data(), static_cast<unsigned>(data.size()));
  // A second read must find the end: more data than declared is damage too.
  std::uint8_t extra = 0;
  const int more = unzReadCurrentFile(zip, &extra, 1);
  // minizip compares the CRC only when the entry has been read to its end, so the close must
  // follow the reads and its result must be tested.
  const int closed = unzCloseCurrentFile(zip);  // checks the CRC
  // The sign is tested before the cast, since a negative error code would turn into a huge size.
  if (read < 0 || std::size_t(read) != data.size() || more != 0 || closed != UNZ_OK) {
    Debug::LogWarning(fmt::format("Asset bundle '{}': '{}' is damaged", label, entries[entry]));
    return std::nullopt;
  }
  return data;
}

}  // namespace engine
