// Recorded games on disk: what is written reads back exactly, a file cut off
// anywhere replays its whole frames and says it was cut off, and recordings
// of another version or format, or files that are no recording, are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "apps/huebox/GameRecording.h"

namespace {

using Event = engine::Input::Event;
using Kind = engine::Input::Kind;
namespace fs = std::filesystem;

fs::path TempFile(const std::string& name) {
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : "/tmp") / "recordings";
  fs::create_directories(folder);
  return folder / name;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The magic, the format version and the header's length come before the header.
std::size_t HeaderEnd(const std::string& bytes) {
  std::uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= std::uint32_t(std::uint8_t(bytes[std::size_t(6 + i)])) << (8 * i);
  return 10 + length;
}

// The bytes with one text of the header replaced by another of the same length.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
  const auto at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(from.size(), to.size());
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

huebox::RecordingHeader SampleHeader() {
  huebox::RecordingHeader h;
  h.gameVersion = "1.2.3";
  h.level = 248;
  h.playerSkin = 3;
  h.monsterSkin = 5;
  h.dark = true;
  h.languageIndex = 2;
  h.seeds = {{"session", 4294967295u}, {"ads", 7}};
  h.adFill = "flaky";
  h.autoCloseAds = false;
  h.screenWidth = 450;
  h.screenHeight = 800;
  h.monitorWidth = 1920;
  h.monitorHeight = 1080;
  h.dpi = 144.0f;
  h.refreshRate = 75;
  return h;
}

// Every kind of event, codes that need more than one varint byte or are
// negative, and a frame with more events than fit in its lead byte.
std::vector<std::vector<Event>> SampleFrames() {
  std::vector<std::vector<Event>> frames(6);
  frames[1] = {{Kind::TouchDown, 0, {360.25f, 640.5f}}, {Kind::KeyDown, 1073741906}};
  frames[2] = {{Kind::TouchMove, 0, {-3.0f, 1e9f}}, {Kind::Axis, 2, {0, 0}, -0.75f}, {Kind::Mouse, 0, {1, 2}}};
  frames[3] = {{Kind::TouchUp, 0, {400, 600}}, {Kind::KeyUp, 1073741906}, {Kind::ButtonDown, 4},
               {Kind::ButtonUp, 4},          {Kind::TouchCancel, -5}};
  for (int i = 0; i < 300; ++i) frames[5].push_back({Kind::TouchMove, i % 3, {float(i), float(-i)}});
  return frames;
}

// The window was resized before frame 2 and made full screen before frame 5.
const std::map<std::size_t, glm::ivec2>& SampleDisplayChanges() {
  static const std::map<std::size_t, glm::ivec2> changes{{2, {500, 900}}, {5, {1080, 1920}}};
  return changes;
}

fs::path WriteSample(const std::string& name) {
  const fs::path file = TempFile(name);
  std::string error;
  auto writer = huebox::RecordingWriter::Create(file, SampleHeader(), &error);
  EXPECT_TRUE(writer) << error;
  const auto frames = SampleFrames();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto display = SampleDisplayChanges().find(i);
    writer->AddFrame(frames[i], display == SampleDisplayChanges().end() ? std::nullopt
                                                                        : std::optional<glm::ivec2>(display->second));
  }
  return file;
}

TEST(GameRecording, ReadsBackTheHeaderAndEveryFrameExactly) {
  const fs::path file = WriteSample("round-trip.hbxr");
  const auto read = huebox::ReadRecording(file, "1.2.3");
  ASSERT_TRUE(read.recording) << read.error;
  const auto& r = *read.recording;
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.frames, SampleFrames());
  EXPECT_EQ(r.displayChanges, SampleDisplayChanges());
  const auto& h = r.header;
  const auto want = SampleHeader();
  EXPECT_EQ(h.gameVersion, want.gameVersion);
  EXPECT_EQ(h.level, 248);
  EXPECT_EQ(h.playerSkin, 3);
  EXPECT_EQ(h.monsterSkin, 5);
  EXPECT_TRUE(h.dark);
  EXPECT_EQ(h.languageIndex, 2);
  EXPECT_EQ(h.seeds, want.seeds);
  EXPECT_EQ(h.adFill, "flaky");
  EXPECT_FALSE(h.autoCloseAds);
  EXPECT_FLOAT_EQ(h.frameTime, 0.02f);
  EXPECT_EQ(std::make_pair(h.screenWidth, h.screenHeight), std::make_pair(450, 800));
  EXPECT_EQ(std::make_pair(h.monitorWidth, h.monitorHeight), std::make_pair(1920, 1080));
  EXPECT_FLOAT_EQ(h.dpi, 144.0f);
  EXPECT_EQ(h.refreshRate, 75);
}

TEST(GameRecording, FramesAreOnDiskAsSoonAsTheyAreAdded) {
  const fs::path file = TempFile("flushed.hbxr");
  std::string error;
  auto writer = huebox::RecordingWriter::Create(file, SampleHeader(), &error);
  ASSERT_TRUE(writer) << error;
  for (const auto& frame : SampleFrames()) writer->AddFrame(frame);
  // The writer is still open, as in a game that crashes now.
  const auto read = huebox::ReadRecording(file, "1.2.3");
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_FALSE(read.recording->finished);
  EXPECT_EQ(read.recording->frames, SampleFrames());
}

TEST(GameRecording, ACutOffFileKeepsItsWholeFramesAndSaysSo) {
  const std::string bytes = ReadBytes(WriteSample("whole.hbxr"));
  const auto whole = huebox::ReadRecording(TempFile("whole.hbxr"), "1.2.3");
  ASSERT_TRUE(whole.recording);
  const auto frames = SampleFrames();
  const fs::path cut = TempFile("cut.hbxr");
  // Lengths from just after the header to just before the closing record:
  // every one through the small frames, then a sample through the big one.
  const std::size_t headerEnd = HeaderEnd(bytes);
  std::size_t lastCount = 0;
  for (std::size_t length = headerEnd; length < bytes.size(); length += length < headerEnd + 120 ? 1 : 7) {
    WriteBytes(cut, bytes.substr(0, length));
    const auto read = huebox::ReadRecording(cut, "1.2.3");
    ASSERT_TRUE(read.recording) << length << ": " << read.error;
    EXPECT_FALSE(read.recording->finished) << length;
    const auto& got = read.recording->frames;
    ASSERT_LE(got.size(), frames.size());
    EXPECT_GE(got.size(), lastCount) << length;  // more bytes never mean fewer frames
    lastCount = got.size();
    EXPECT_TRUE(std::equal(got.begin(), got.end(), frames.begin())) << length;
    for (const auto& [frame, size] : read.recording->displayChanges) {
      EXPECT_LT(frame, got.size()) << length;  // a change belongs to a whole frame
      EXPECT_EQ(size, SampleDisplayChanges().at(frame)) << length;
    }
  }
  WriteBytes(cut, bytes.substr(0, bytes.size() - 5));  // all but the closing record
  const auto unclosed = huebox::ReadRecording(cut, "1.2.3");
  ASSERT_TRUE(unclosed.recording);
  EXPECT_FALSE(unclosed.recording->finished);
  EXPECT_EQ(unclosed.recording->frames, frames);
}

TEST(GameRecording, ANonFiniteValueEndsTheReadablePart) {
  const fs::path file = TempFile("nan.hbxr");
  std::string error;
  {
    auto writer = huebox::RecordingWriter::Create(file, SampleHeader(), &error);
    ASSERT_TRUE(writer) << error;
    writer->AddFrame({{Kind::TouchDown, 0, {1, 2}}});
    writer->AddFrame({{Kind::TouchMove, 0, {std::nanf(""), 2}}});
    writer->AddFrame({});
  }
  const auto read = huebox::ReadRecording(file, "1.2.3");
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_EQ(read.recording->frames.size(), 1u);
  EXPECT_FALSE(read.recording->finished);
}

TEST(GameRecording, RefusesOtherVersionsFormatsAndFilesThatAreNoRecording) {
  const fs::path file = WriteSample("refused.hbxr");
  const std::string bytes = ReadBytes(file);
  const auto version = huebox::ReadRecording(file, "1.2.4");
  EXPECT_FALSE(version.recording);
  EXPECT_NE(version.error.find("recorded by huebox 1.2.3; huebox 1.2.4 cannot replay it"), std::string::npos)
      << version.error;

  const fs::path other = TempFile("other.hbxr");
  std::string format = bytes;
  format[4] = char(9);  // the format version follows the four magic bytes
  WriteBytes(other, format);
  EXPECT_NE(huebox::ReadRecording(other, "1.2.3").error.find("format 9; this huebox reads format 1"),
            std::string::npos);

  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } broken[] = {
      {"empty", "", "is not a huebox recording"},
      {"text", "level 5 please", "is not a huebox recording"},
      {"half header", bytes.substr(0, 20), "damaged header"},
      {"bad json", bytes.substr(0, 10) + std::string(HeaderEnd(bytes) - 10, 'x') + bytes.substr(HeaderEnd(bytes)),
       "damaged header"},
      {"huge screen", Patched(bytes, "\"screen\":[450,800]", "\"screen\":[4,80000]"), "damaged header"},
      {"no level", Patched(bytes, "\"level\":248", "\"level\":-48"), "damaged header"},
  };
  for (const auto& b : broken) {
    WriteBytes(other, b.bytes);
    const auto read = huebox::ReadRecording(other, "1.2.3");
    EXPECT_FALSE(read.recording) << b.name;
    EXPECT_NE(read.error.find(b.says), std::string::npos) << b.name << ": " << read.error;
  }
  EXPECT_NE(huebox::ReadRecording(TempFile("missing.hbxr"), "1.2.3").error.find("cannot read"), std::string::npos);
}

}  // namespace
