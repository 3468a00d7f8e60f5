/*
 * Builds a zip archive in memory from entries collected by Add. Finish walks them once and fills
 * two buffers side by side: the output, with a local header and body per entry, and the central
 * directory, whose records point back to those headers. It then appends the directory and the end
 * record. Finish is const and keeps no state, so it can be called again and gives the same bytes.
 */
#include "tools/bundler/ZipWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace huebox::bundler {
namespace {

constexpr std::uint16_t kDosTime = 0;                        // 00:00:00
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01

// Zip fields are little-endian, so the low byte goes first: 0x0800 becomes 00 08. Bits above the
// lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// The window value -15 asks zlib for raw deflate data without its own header and checksum, which
// is what zip method 8 expects.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib could not start");
  }
  // The bound covers the worst case, so a single deflate call with Z_FINISH can complete; the
  // buffer is cut to the real length afterwards.
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Comes before the check so that zlib's memory is also released when the throw follows.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib could not compress an entry");
  return out;
}

}  // namespace

void ZipWriter::Add(std::string path, std::vector<std::uint8_t> data) {
  // The sizes go into 32-bit header fields and the path length into a 16-bit one.
  if (data.size() > 0xffffffffu - 1 || path.size() > 0xffff) throw std::runtime_error("entry too large: " + path);
  entries.push_back(Entry{std::move(path), std::move(data)});
}

std::vector<std::uint8_t> ZipWriter::Finish() const {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> central;
  for (const auto& entry : entries) {
    // The checksum covers the original bytes, not the compressed ones.
    const auto crc = static_cast<std::uint32_t>(crc32(0L, entry.data.data(), static_cast<uInt>(entry.data.size())));
    std::vector<std::uint8_t> packed = Deflate(entry.data);
    // A tie counts as stored. An empty entry is stored too, since even an empty deflate stream
    // takes some bytes.
    const bool deflated = packed.size() < entry.data.size();
    const std::vector<std::uint8_t>& body = deflated ? packed : entry.data;
    // Taken before the local header is written, because the directory must point at its first
    // byte. A first entry with path "a" and 5 stored bytes takes 30 + 1 + 5 = 36 bytes, so the
    // second starts at 36.
    const auto offset = static_cast<std::uint32_t>(out.size());
    const std::uint16_t method = deflated ? 8 : 0;

    Put32(out, 0x04034b50);
    Put16(out, 20);      // version needed
    Put16(out, 0x0800);  // UTF-8 names
    Put16(out, method);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));
    Put16(out, static_cast<std::uint32_t>(entry.path.size()));
    Put16(out, 0);
    out.insert(out.end(), entry.path.begin(), entry.path.end());
    out.insert(out.end(), body.begin(), body.end());

    Put32(central, 0x02014b50);
    Put16(central, 20);  // made by
    Put16(central, 20);
    Put16(central, 0x0800);
    Put16(central, method);
    Put16(central, kDosTime);
    Put16(central, kDosDate);
    Put32(central, crc);
    Put32(central, static_cast<std::uint32_t>(body.size()));
    Put32(central, static_cast<std::uint32_t>(entry.data.size()));
    Put16(central, static_cast<std::uint32_t>(entry.path.size()));
    Put16(central, 0);  // extra
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central.insert(central.end(), entry.path.begin(), entry.path.end());
  }
  // Must be read before the directory is appended, as it marks where the directory begins.
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

}  // namespace huebox::bundler
