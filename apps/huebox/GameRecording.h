// A recorded game: what the session started from and the input of every
// frame. A recorded run steps one fixed physics step per frame, so the input
// of a frame is the input of a fixed step.
//
// File layout (little-endian):
//   "HBXR", u16 format version, u32 header length, the header as JSON;
//   then one record per frame: a byte with the number of events (below
//   kManyEvents) or kManyEvents and a varint count, then the events;
//   kEndOfRecording and a u32 frame count close a finished recording.
//   A frame from which the display has another size (a resized or
//   full-screen window) is preceded by kDisplayChange, u16 width, u16 height.
//   An event: kind byte, code as a zigzag varint, then x and y (float32) for
//   touches and the mouse, or the value (float32) for a gamepad axis.
// The writer appends and flushes each frame, so a crash keeps what was played;
// a file that ends without the closing record is a cut-off recording that
// still replays up to its last whole frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace huebox {

struct RecordingHeader {
  static constexpr std::uint16_t kFormatVersion = 1;

  std::string gameVersion;
  int level = 1;          // the level stored as current when the session began
  int playerSkin = 0;     // the chosen colour of each palette
  int monsterSkin = 0;
  bool dark = false;      // the starting level is a dark one
  int languageIndex = 0;
  std::map<std::string, std::uint32_t> seeds;  // "session" (the shared generator), "ads"
  std::string adFill = "always";
  bool autoCloseAds = true;  // shown ads closed themselves (no player to close them)
  float frameTime = 0.02f;
  int screenWidth = 720, screenHeight = 1280;
  int monitorWidth = 720, monitorHeight = 1280;
  float dpi = 96.0f;
  int refreshRate = 60;
};

class RecordingWriter {
 public:
  // Null, with the reason in *error, when the file cannot be created.
  static std::unique_ptr<RecordingWriter> Create(const std::filesystem::path& path, const RecordingHeader& header,
                                                 std::string* error);
  ~RecordingWriter();  // closes the recording as finished
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // display: the display's size from this frame on, when it changed.
  void AddFrame(const std::vector<engine::Input::Event>& events, std::optional<glm::ivec2> display = std::nullopt);
  long long Frames() const { return frames; }

 private:
  explicit RecordingWriter(std::FILE* file) : file(file) {}
  std::FILE* file;
  long long frames = 0;
};

struct Recording {
  RecordingHeader header;
  std::vector<std::vector<engine::Input::Event>> frames;
  std::map<std::size_t, glm::ivec2> displayChanges;  // frame index -> the display's size from then on
  bool finished = false;  // false: the file was cut off after the last whole frame
};

struct RecordingRead {
  std::optional<Recording> recording;
  std::string error;  // why it cannot be replayed, when recording is empty
};

// Reads a recording made by this game version; another version, another
// format or a file that is not a recording is refused with a clear message.
RecordingRead ReadRecording(const std::filesystem::path& path, const std::string& gameVersion);

}  // namespace huebox
