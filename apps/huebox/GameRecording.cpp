/*
 * Stores a session's input as a compact byte stream and loads it back. RecordingWriter writes the
 * header on creation, one record per AddFrame and the closing record on destruction; ReadRecording
 * undoes this with a Cursor whose reads return false when too few bytes are left. Trouble up to
 * the header gives an error, while damage among the frames only ends the list and leaves finished
 * false. The writing and reading helpers mirror each other, so a layout change has to be made on
 * both sides.
 */
#include "apps/huebox/GameRecording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumbers.h"

namespace huebox {
namespace {

constexpr std::array<char, 4> kMagic{'H', 'B', 'X', 'R'};
// A frame's first byte is either its event count or a marker, so counts of 0 to 239 fit in that
// byte and the markers have to stay above them.
constexpr std::uint8_t kManyEvents = 0xF0;
constexpr std::uint8_t kDisplayChange = 0xFE;
constexpr std::uint8_t kEndOfRecording = 0xFF;
// 1048576 bytes; a damaged length field that claims more is refused before any header text is
// taken.
constexpr std::uint32_t kMaxHeaderLength = 1u << 20;
// Small enough for the u16 fields of a display change. The writer clamps to it and the reader
// refuses anything larger.
constexpr int kMaxScreenSide = 16384;

using Kind = engine::Input::Kind;

// AddFrame and ReadEvent both ask this, which keeps the fields written and the fields read in
// step. Changing the answer for a kind changes the file layout.
bool HasPosition(Kind kind) {
  return kind == Kind::TouchDown || kind == Kind::TouchMove || kind == Kind::TouchUp || kind == Kind::Mouse;
}

// --- writing ---

void PutU16(std::string& out, std::uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8);
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// Seven bits per byte, lowest group first, with the top bit set while more follow: 300 becomes AC
// 02.
void PutVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += char((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += char(v);
}

// The bits of a float and back (memcpy: the web's standard library has no std::bit_cast yet).
std::uint32_t FloatBits(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float BitsFloat(std::uint32_t bits) {
  float f = 0.0f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void PutFloat(std::string& out, float f) { PutU32(out, FloatBits(f)); }

// Interleaves the signs, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negative codes stay one byte
// long. Without it -1 would fill all 64 bits and take ten varint bytes.
std::uint64_t ZigZag(std::int64_t v) { return (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63); }
// The lowest bit carries the sign: 3 gives 1 ^ -1, which is -2.
std::int64_t UnZigZag(std::uint64_t v) { return std::int64_t(v >> 1) ^ -std::int64_t(v & 1); }

// ParseHeader looks these keys up by the same names, so a key renamed here has to be renamed
// there.
nlohmann::json HeaderJson(const RecordingHeader& h) {
  return {{"game_version", h.gameVersion},
          {"level", h.level},
          {"skin", {{"player", h.playerSkin}, {"monster", h.monsterSkin}}},
          {"dark", h.dark},
          {"language_index", h.languageIndex},
          {"seeds", h.seeds},
          {"ads", {{"fill", h.adFill}, {"auto_close", h.autoCloseAds}}},
          {"frame_time", h.frameTime},
          {"screen", {h.screenWidth, h.screenHeight}},
          {"monitor", {h.monitorWidth, h.monitorHeight}},
          {"dpi", h.dpi},
          {"refresh_rate", h.refreshRate}};
}

// --- reading ---

class Cursor {
 public:
  // Only a reference is kept, so the string has to outlive the cursor.
  explicit Cursor(const std::string& bytes) : bytes(bytes) {}
  // Cannot wrap around, because each read checks it before moving at forward.
  std::size_t Left() const { return bytes.size() - at; }
  bool U8(std::uint8_t& v) {
    if (Left() < 1) return false;
    v = std::uint8_t(bytes[at++]);
    return true;
  }
  bool U16(std::uint16_t& v) {
    if (Left() < 2) return false;
    // char may be signed, so each byte goes through uint8_t first; otherwise F0 would widen to -16
    // and set all the higher bits.
    v = std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
    at += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(bytes[at + std::size_t(i)])) << (8 * i);
    at += 4;
    return true;
  }
  bool Float(float& f) {
    std::uint32_t v = 0;
    if (!U32(v)) return false;
    f = BitsFloat(v);
    return true;
  }
  bool Varint(std::uint64_t& v) {
    v = 0;
    // The shifts run from 0 to 63, which allows ten bytes, enough for 64 bits. If the tenth still
    // announces another, the number is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b = 0;
      if (!U8(b)) return false;
      v |= std::uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Text(std::size_t length, std::string& out) {
    if (Left() < length) return false;
    out = bytes.substr(at, length);
    at += length;
    return true;
  }

 private:
  const std::string& bytes;
  std::size_t at = 0;
};

bool ReadEvent(Cursor& in, engine::Input::Event& e) {
  std::uint8_t kind = 0;
  std::uint64_t code = 0;
  // Kinds above Mouse are refused before the cast to the enum, so a new kind with a higher value
  // needs this bound raised.
  if (!in.U8(kind) || kind > std::uint8_t(Kind::Mouse) || !in.Varint(code)) return false;
  e.kind = Kind(kind);
  e.code = int(UnZigZag(code));
  // A damaged value (not a finite number) ends the readable part, as a cut would.
  if (HasPosition(e.kind)) {
    return in.Float(e.position.x) && in.Float(e.position.y) && std::isfinite(e.position.x) &&
           std::isfinite(e.position.y);
  }
  if (e.kind == Kind::Axis) return in.Float(e.value) && std::isfinite(e.value);
  return true;
}

// One frame; false when the file ends inside it (or it is not one).
bool ReadFrame(Cursor& in, std::uint8_t lead, std::vector<engine::Input::Event>& events) {
  std::uint64_t count = lead;
  if (lead == kManyEvents && !in.Varint(count)) return false;
  // Also keeps a damaged count from making resize ask for a huge block: a count of a million with
  // ten bytes left stops here.
  if (count > in.Left()) return false;  // every event takes at least two bytes
  events.resize(count);
  for (auto& e : events) {
    if (!ReadEvent(in, e)) return false;
  }
  return true;
}

std::optional<RecordingHeader> ParseHeader(const std::string& text) {
  // The false turns parse exceptions off; bad text comes back as a discarded value instead.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  // A fraction past any field's range (a seed of 3e121) would overflow on the way into it.
  if (engine::FindOversizedNumber(j)) return std::nullopt;
  try {
    RecordingHeader h;
    h.gameVersion = j.at("game_version").get<std::string>();
    h.level = j.at("level").get<int>();
    h.playerSkin = j.at("skin").at("player").get<int>();
    h.monsterSkin = j.at("skin").at("monster").get<int>();
    h.dark = j.at("dark").get<bool>();
    // The one key that may be missing. The others go through at, which throws, and the catch below
    // turns that into nullopt.
    h.languageIndex = j.value("language_index", 0);
    h.seeds = j.at("seeds").get<std::map<std::string, std::uint32_t>>();
    h.adFill = j.at("ads").at("fill").get<std::string>();
    h.autoCloseAds = j.at("ads").at("auto_close").get<bool>();
    h.frameTime = j.at("frame_time").get<float>();
    h.screenWidth = j.at("screen").at(0).get<int>();
    h.screenHeight = j.at("screen").at(1).get<int>();
    h.monitorWidth = j.at("monitor").at(0).get<int>();
    h.monitorHeight = j.at("monitor").at(1).get<int>();
    h.dpi = j.at("dpi").get<float>();
    h.refreshRate = j.at("refresh_rate").get<int>();
    const auto side = [](int v) { return v > 0 && v <= kMaxScreenSide; };
    // The float ranges are written as a negated "inside" test, so that a NaN, for which every
    // comparison is false, is refused too.
    if (!(h.frameTime > 0.0f && h.frameTime <= 1.0f) || !side(h.screenWidth) || !side(h.screenHeight) ||
        !side(h.monitorWidth) || !side(h.monitorHeight) || !(h.dpi > 0.0f && h.dpi < 10000.0f) || h.level < 1 ||
        h.playerSkin < 0 || h.monsterSkin < 0 || h.languageIndex < 0) {
      return std::nullopt;
    }
    return h;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::unique_ptr<RecordingWriter> RecordingWriter::Create(const std::filesystem::path& path,
                                                         const RecordingHeader& header, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = fmt::format("cannot write the recording {}: {}", path.string(), std::strerror(errno));
    return nullptr;
  }
  const std::string json = HeaderJson(header).dump();
  std::string out(kMagic.begin(), kMagic.end());
  PutU16(out, RecordingHeader::kFormatVersion);
  PutU32(out, std::uint32_t(json.size()));
  out += json;
  std::fwrite(out.data(), 1, out.size(), file);
  std::fflush(file);
  // The constructor is private, so make_unique could not call it. From here on the writer owns the
  // file and closes it.
  return std::unique_ptr<RecordingWriter>(new RecordingWriter(file));
}

// Builds the whole record in memory and writes it in one go. A display change goes ahead of the
// event count, so the reader ties it to this frame.
void RecordingWriter::AddFrame(const std::vector<engine::Input::Event>& events, std::optional<glm::ivec2> display) {
  std::string out;
  if (display) {
    out += char(kDisplayChange);
    // The reader stops at a side of 0 or above kMaxScreenSide, so clamping keeps an odd size from
    // cutting the recording short.
    PutU16(out, std::uint16_t(std::clamp(display->x, 1, kMaxScreenSide)));
    PutU16(out, std::uint16_t(std::clamp(display->y, 1, kMaxScreenSide)));
  }
  // 239 events cost one count byte; 240 are written as the marker F0 followed by the varint F0 01.
  if (events.size() < kManyEvents) {
    out += char(events.size());
  } else {
    out += char(kManyEvents);
    PutVarint(out, events.size());
  }
  for (const auto& e : events) {
    out += char(e.kind);
    PutVarint(out, ZigZag(e.code));
    if (HasPosition(e.kind)) {
      PutFloat(out, e.position.x);
      PutFloat(out, e.position.y);
    } else if (e.kind == Kind::Axis) {
      PutFloat(out, e.value);
    }
  }
  std::fwrite(out.data(), 1, out.size(), file);
  std::fflush(file);  // a crash keeps every frame played so far
  ++frames;
}

// A crash skips this record, and its absence is how the reader knows that a recording was cut off.
RecordingWriter::~RecordingWriter() {
  std::string out(1, char(kEndOfRecording));
  PutU32(out, std::uint32_t(frames));
  std::fwrite(out.data(), 1, out.size(), file);
  std::fclose(file);
}

RecordingRead ReadRecording(const std::filesystem::path& path, const std::string& gameVersion) {
  RecordingRead read;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    read.error = fmt::format("cannot read the recording {}", path.string());
    return read;
  }
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  Cursor in(bytes);
  std::string magic;
  std::uint16_t format = 0;
  std::uint32_t headerLength = 0;
  std::string headerText;
  if (!in.Text(kMagic.size(), magic) || magic != std::string(kMagic.begin(), kMagic.end()) || !in.U16(format)) {
    read.error = fmt::format("{} is not a huebox recording", path.string());
    return read;
  }
  // Tested before the header is read, since another format may lay out the rest differently.
  if (format != RecordingHeader::kFormatVersion) {
    read.error = fmt::format("{} is a recording of format {}; this huebox reads format {}", path.string(), format,
                             RecordingHeader::kFormatVersion);
    return read;
  }
  std::optional<RecordingHeader> header;
  if (in.U32(headerLength) && headerLength <= kMaxHeaderLength && in.Text(headerLength, headerText)) {
    header = ParseHeader(headerText);
  }
  if (!header) {
    read.error = fmt::format("{} has a damaged header: it cannot be replayed", path.string());
    return read;
  }
  if (header->gameVersion != gameVersion) {
    read.error = fmt::format("{} was recorded by huebox {}; huebox {} cannot replay it (the game differs)",
                             path.string(), header->gameVersion, gameVersion);
    return read;
  }
  Recording recording;
  recording.header = *header;
  std::uint8_t lead = 0;
  while (in.U8(lead)) {
    if (lead == kEndOfRecording) {
      std::uint32_t frames = 0;
      // The count has to match as well: a closing record that says 500 after 499 frames leaves
      // finished false.
      recording.finished = in.U32(frames) && frames == recording.frames.size();
      break;
    }
    if (lead == kDisplayChange) {
      std::uint16_t width = 0, height = 0;
      // The last read replaces lead with the byte after the size, which is the event count of the
      // frame that the change belongs to.
      if (!in.U16(width) || !in.U16(height) || !in.U8(lead) || width == 0 || height == 0) break;
      // A change has to be followed directly by a frame, so a second marker here counts as damage.
      if (width > kMaxScreenSide || height > kMaxScreenSide || lead == kEndOfRecording || lead == kDisplayChange) break;
      // frames.size() is the index that the frame about to be read will get.
      recording.displayChanges[recording.frames.size()] = {width, height};
    }
    std::vector<engine::Input::Event> events;
    if (!ReadFrame(in, lead, events)) {  // cut off inside this frame
      // Without this a change could stay behind for an index that has no frame. Erasing a key that
      // is not there does nothing.
      recording.displayChanges.erase(recording.frames.size());
      break;
    }
    recording.frames.push_back(std::move(events));
  }
  // A cut-off recording is returned here too, without an error; the caller tells it apart by
  // finished.
  read.recording = std::move(recording);
  return read;
}

}  // namespace huebox
