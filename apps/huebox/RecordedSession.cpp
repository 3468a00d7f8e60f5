/*
 * Carries a session's starting state and input between a live game and a recording. A recording
 * run gathers the stored preferences and the screen into a header, then has the input system hand
 * each frame's events to a writer. A replay puts the header's values back into the preferences and
 * feeds the events in again by frame number. The preferences must be open before either path, and
 * the replay object must stay in place while the input can still call it.
 */
#include "apps/huebox/RecordedSession.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/shared/SkinConfig.h"
#include "game/level/LevelConfig.h"

namespace huebox {
namespace {

constexpr const char* kLevelKey = "level_id";
constexpr const char* kLanguageKey = "language_index";
// Reading and storing both build the key here, so they agree: a category numbered 1 gets the
// shared prefix followed by "1".
std::string SkinKey(huebox::eSkinCategories category) {
  return std::string(huebox::SkinConfig::kIndexKey) + std::to_string(int(category));
}

}  // namespace

std::optional<bool> IsDarkLevel(int level) {
  auto* levels = huebox::LevelConfig::Get();
  levels->Init();
  // Stays empty unless an entry matches, which keeps an unlisted level apart from a lit one. With
  // a repeated ID the last entry decides.
  std::optional<bool> dark;
  for (const auto& item : levels->Levels()) {
    if (item.ID == level) dark = item.DarkEnabled;
  }
  levels->Dispose();
  return dark;
}

RecordingHeader HeaderForThisSession(std::uint32_t sessionSeed, std::uint32_t adSeed, const std::string& adFill,
                                     bool autoCloseAds) {
  RecordingHeader h;
  h.gameVersion = engine::Application::Version();
  h.level = engine::PlayerPrefs::GetInt(kLevelKey, 1);
  h.playerSkin = engine::PlayerPrefs::GetInt(SkinKey(huebox::eSkinCategories::PLAYER), 0);
  h.monsterSkin = engine::PlayerPrefs::GetInt(SkinKey(huebox::eSkinCategories::MONSTER), 0);
  h.dark = IsDarkLevel(h.level).value_or(false);
  h.languageIndex = engine::PlayerPrefs::GetInt(kLanguageKey, 0);
  h.seeds = {{"session", sessionSeed}, {"ads", adSeed}};
  h.adFill = adFill;
  h.autoCloseAds = autoCloseAds;
  h.frameTime = engine::Clock::kFixedDeltaTime;
  const auto screen = engine::Screen::CurrentResolution();
  const auto monitor = engine::Screen::DisplayResolution();
  h.screenWidth = screen.width;
  h.screenHeight = screen.height;
  h.monitorWidth = monitor.width;
  h.monitorHeight = monitor.height;
  h.dpi = engine::Screen::Dpi();
  h.refreshRate = screen.refreshRate;
  return h;
}

// The dark flag is not stored, because it comes from the level list; main compares the two before
// it accepts a replay.
void StoreRecordedStart(const RecordingHeader& header) {
  engine::PlayerPrefs::SetInt(kLevelKey, header.level);
  engine::PlayerPrefs::SetInt(SkinKey(huebox::eSkinCategories::PLAYER), header.playerSkin);
  engine::PlayerPrefs::SetInt(SkinKey(huebox::eSkinCategories::MONSTER), header.monsterSkin);
  engine::PlayerPrefs::SetInt(kLanguageKey, header.languageIndex);
}

void SeedWhenGameSceneOpens(engine::World& world, std::uint32_t seed) {
  world.AddSceneLoadedListener([seed](const engine::SceneInfo& scene) {
    if (scene.name == "GameScene") engine::Random::InitState(std::int32_t(seed));
  });
}

std::unique_ptr<SessionRecorder> SessionRecorder::Start(engine::World& world, const std::filesystem::path& path,
                                                        const RecordingHeader& header, std::string* error) {
  auto writer = RecordingWriter::Create(path, header, error);
  if (!writer) return nullptr;
  std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(world, std::move(writer)));
  // The observer borrows the writer by address. That address holds when the recorder's pointer is
  // passed on, since the writer stays where it is on the heap.
  RecordingWriter* raw = recorder->writer.get();
  // The display's size is noted whenever it changes: swipes and taps are measured against it.
  glm::ivec2 display{header.screenWidth, header.screenHeight};
  world.GetOrAddSystem<engine::Input>().SetFrameObserver(
      [raw, display](const std::vector<engine::Input::Event>& events) mutable {
        const auto now = engine::Screen::CurrentResolution();
        std::optional<glm::ivec2> changed;
        // Updates the remembered size and the note together, so a resize from 1280x720 to
        // 1920x1080 is written with one frame and not repeated.
        if (now.width != display.x || now.height != display.y) changed = display = {now.width, now.height};
        raw->AddFrame(events, changed);
      });
  return recorder;
}

SessionRecorder::~SessionRecorder() {
  // Runs before the writer member is destroyed, so the observer never sees a dead writer. The
  // world must still exist here.
  if (auto* input = world.GetSystem<engine::Input>()) input->SetFrameObserver(nullptr);
}

void SessionReplay::Attach(engine::World& world) {
  world.GetOrAddSystem<engine::Input>().SetFrameSource([this]() -> std::vector<engine::Input::Event> {
    // Past the end the input is empty and next stands still, so FramesPlayed() cannot exceed the
    // recording's length.
    if (next >= (long long)recording.frames.size()) return {};
    if (const auto change = recording.displayChanges.find(std::size_t(next)); change != recording.displayChanges.end()) {
      const auto& h = recording.header;
      engine::Screen::SetDisplay(change->second, {h.monitorWidth, h.monitorHeight}, h.dpi, h.refreshRate);
    }
    return recording.frames[std::size_t(next++)];
  });
}

}  // namespace huebox
