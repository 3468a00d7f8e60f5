// A session recorded or played back: the starting state a recording names
// (level, skins, language, seeds, ads, screen) and the hooks on the world's
// input that write or feed each frame's events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "apps/huebox/GameRecording.h"

namespace engine {
class World;
}

namespace huebox {

// The seed the shared generator takes when the game scene opens (after the
// level order and the palettes have used their own fixed seeds).
constexpr std::uint32_t kDefaultSessionSeed = 1;

// The level's dark flag from the level list; empty for a level the list does not have.
std::optional<bool> IsDarkLevel(int level);

// The header for a session that starts now: the stored level, skins and
// language, the screen as the world sees it, the given seeds and ads.
RecordingHeader HeaderForThisSession(std::uint32_t sessionSeed, std::uint32_t adSeed, const std::string& adFill,
                                     bool autoCloseAds);

// Stores the recorded level, skins and language as the preferences to start from.
void StoreRecordedStart(const RecordingHeader& header);

// Seeds the shared generator with seed each time the game scene opens.
void SeedWhenGameSceneOpens(engine::World& world, std::uint32_t seed);

// Writes every frame's input of the world into a recording until destroyed.
class SessionRecorder {
 public:
  static std::unique_ptr<SessionRecorder> Start(engine::World& world, const std::filesystem::path& path,
                                                const RecordingHeader& header, std::string* error);
  ~SessionRecorder();
  long long Frames() const { return writer->Frames(); }

 private:
  SessionRecorder(engine::World& world, std::unique_ptr<RecordingWriter> writer)
      : world(world), writer(std::move(writer)) {}
  engine::World& world;
  std::unique_ptr<RecordingWriter> writer;
};

// Feeds the recorded frames into the world's input, one per frame.
class SessionReplay {
 public:
  explicit SessionReplay(Recording recording) : recording(std::move(recording)) {}
  void Attach(engine::World& world);
  const Recording& Played() const { return recording; }
  long long FramesPlayed() const { return next; }

 private:
  Recording recording;
  long long next = 0;
};

}  // namespace huebox
