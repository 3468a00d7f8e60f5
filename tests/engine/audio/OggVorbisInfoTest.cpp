// The format and length of Ogg Vorbis files, read without decoding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbisInfo.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace {

// Reads the rate, channels and length of the title music from its Ogg pages, then does the same
// with cut and altered copies. Music returns the whole file as bytes, and FirstPageSize tells
// where its first page ends. A bad first page gives no result at all, while a good one without
// later pages gives a length of zero.
std::vector<std::uint8_t> Music() {
  const char* assets = std::getenv("HUEBOX_ASSETS");
  const std::filesystem::path root(assets && *assets ? assets : HUEBOX_SOURCE_ASSETS_DIR);
  const std::string text = asset_test::ReadBytes(root / "Audios/Music/title_bg.ogg");
  return {text.begin(), text.end()};
}

// The bytes of the stream's first page (the identification header alone).
std::size_t FirstPageSize(const std::vector<std::uint8_t>& ogg) {
  // Byte 26 counts the segments, and one length byte for each follows from byte 27. A single
  // segment of 30 bytes gives 27 + 1 + 30 = 58.
  const std::size_t segments = ogg.at(26);
  return 27 + segments + std::accumulate(ogg.begin() + 27, ogg.begin() + 27 + long(segments), std::size_t{0});
}

TEST(OggVorbisInfo, ReadsRateChannelsAndLengthFromThePages) {
  const auto music = Music();
  // Guards the fixed offsets below; a file that cannot be read comes back empty.
  ASSERT_GT(music.size(), 1000u);
  const auto header = FirstPageSize(music);
  auto notVorbis = music;
  // The packet starts after the segment table with a type byte, so offset 2 is the "o" of
  // "vorbis".
  notVorbis[27 + music[26] + 2] = 'x';  // "vxrbis" in the first packet
  auto otherVersion = music;
  // Byte 4, right after "OggS", is the page format's version.
  otherVersion[4] = 1;

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool readable;
    std::int64_t samples;
  };
  const Case cases[] = {
      {"the whole file", music, true, 705600},
      {"cut after the first page", {music.begin(), music.begin() + long(header)}, true, 0},
      {"cut inside the first page", {music.begin(), music.begin() + 40}, false, 0},
      {"another codec", notVorbis, false, 0},
      {"another page format", otherVersion, false, 0},
      {"no bytes", {}, false, 0},
  };
  for (const Case& c : cases) {
    const auto info = engine::ReadOggVorbisInfo(c.bytes);
    ASSERT_EQ(info.has_value(), c.readable) << c.what;
    if (!info) continue;
    EXPECT_EQ(info->frequency, 22050) << c.what;
    EXPECT_EQ(info->channels, 1) << c.what;
    EXPECT_EQ(info->samples, c.samples) << c.what;
  }
}

TEST(OggVorbisInfo, ClipsKnowTheirLengthOrLeaveItUnknown) {
  const auto music = Music();
  const auto whole = engine::AudioClip::Decode("title_bg", music, "title_bg.ogg");
  ASSERT_TRUE(whole);
  // 705600 samples at 22050 Hz are 32 s.
  EXPECT_NEAR(whole->Length(), 32.0f, 0.01f);
  // A cut file still loads; the mixer finds out what it can play.
  const auto cut = engine::AudioClip::Decode("cut", {music.begin(), music.begin() + 40}, "cut.ogg");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->Length(), 0.0f);
  EXPECT_EQ(cut->EncodedBytes().size(), 40u);
}

}  // namespace
