/*
 * Reads channels and rate from the first page, then searches backwards byte by byte for the last
 * page header and takes its granule position as the length.
 */
#include "engine/audio/OggVorbisInfo.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::size_t kPageHeader = 27;  // up to the segment table

// The lowest byte comes first: 44 AC 00 00 in hex gives 0xAC44, or 44100.
std::uint64_t ReadLittle(const std::uint8_t* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

bool IsPageAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at + kPageHeader <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0 && bytes[at + 4] == 0;
}

}  // namespace

std::optional<OggVorbisInfo> ReadOggVorbisInfo(std::span<const std::uint8_t> bytes) {
  if (!IsPageAt(bytes, 0)) return std::nullopt;
  // Byte 26 counts the one-byte segment entries after the header; with one entry the body starts
  // at 28.
  const std::size_t body = kPageHeader + bytes[26];
  // The identification packet: type 1, "vorbis", version 0, channels, rate.
  constexpr std::size_t kIdentification = 1 + 6 + 4 + 1 + 4;
  if (body + kIdentification > bytes.size()) return std::nullopt;
  const std::uint8_t* packet = bytes.data() + body;
  if (packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0 || ReadLittle(packet + 7, 4) != 0) {
    return std::nullopt;
  }
  OggVorbisInfo info;
  info.channels = packet[11];
  info.frequency = int(ReadLittle(packet + 12, 4));
  if (info.channels == 0 || info.frequency <= 0) return std::nullopt;
  // The last page of the stream carries the position of its last sample.
  for (std::size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
    // The first check ensured at least 27 bytes, so the start position cannot wrap below zero.
    if (!IsPageAt(bytes, at)) continue;
    const auto granule = static_cast<std::int64_t>(ReadLittle(bytes.data() + at + 6, 8));
    // A granule of -1, meaning no packet ends on that page, becomes 0.
    info.samples = granule > 0 ? granule : 0;
    break;
  }
  return info;
}

}  // namespace engine
