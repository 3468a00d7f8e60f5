/*
 * Compresses mono float samples into a complete Ogg Vorbis file held in memory. EncodeOggVorbis
 * writes three header packets, then feeds in the samples block by block; after each block
 * DrainPackets moves finished Vorbis packets into the Ogg stream and DrainPages appends completed
 * pages to the output. Encoder holds the libvorbis and libogg state these steps share, and its
 * destructor frees it on each return path.
 */
#include "tools/sounds/OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace huebox::sounds {
namespace {

constexpr int kSerial = 0x68756562;  // any fixed number: the bytes must repeat
constexpr long kBlock = 1024;        // samples handed to the encoder at a time

// The encoder's state, released in reverse order of making it.
struct Encoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  ogg_stream_state stream{};
  // Set once the dsp, block and stream exist. If the encoder setup is refused before that, the
  // destructor clears just comment and info.
  bool dspReady = false;
  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    if (dspReady) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
};

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves the finished packets into pages; flush ends the current page early.
void DrainPages(Encoder& e, std::vector<std::uint8_t>& out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&e.stream, &page) : ogg_stream_pageout(&e.stream, &page)) Append(out, page);
}

void DrainPackets(Encoder& e, std::vector<std::uint8_t>& out) {
  while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
    // No packet is asked for here: the block goes through bitrate management, which hands out the
    // packets in the inner loop.
    vorbis_analysis(&e.block, nullptr);
    vorbis_bitrate_addblock(&e.block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
      ogg_stream_packetin(&e.stream, &packet);
      DrainPages(e, out, false);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, int sampleRate, float quality) {
  std::vector<std::uint8_t> out;
  Encoder e;
  if (vorbis_encode_init_vbr(&e.info, 1, sampleRate, quality) != 0) return out;
  vorbis_comment_add_tag(&e.comment, "ENCODER", "huebox-sounds");
  vorbis_analysis_init(&e.dsp, &e.info);
  vorbis_block_init(&e.dsp, &e.block);
  ogg_stream_init(&e.stream, kSerial);
  e.dspReady = true;

  ogg_packet identification, comments, codebooks;
  vorbis_analysis_headerout(&e.dsp, &e.comment, &identification, &comments, &codebooks);
  ogg_stream_packetin(&e.stream, &identification);
  ogg_stream_packetin(&e.stream, &comments);
  ogg_stream_packetin(&e.stream, &codebooks);
  DrainPages(e, out, true);  // the audio starts on a page of its own

  // The last block may be short: 2500 samples go in as 1024, 1024 and 452.
  for (std::size_t at = 0; at < samples.size(); at += kBlock) {
    const long count = long(std::min<std::size_t>(kBlock, samples.size() - at));
    float** buffer = vorbis_analysis_buffer(&e.dsp, int(count));
    for (long i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[at + std::size_t(i)], -1.0f, 1.0f);
    vorbis_analysis_wrote(&e.dsp, int(count));
    DrainPackets(e, out);
  }
  vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
  DrainPackets(e, out);
  // The last page may be only partly full; without the forced flush its packets would be missing
  // from the file.
  DrainPages(e, out, true);
  return out;
}

}  // namespace huebox::sounds
