/*
 * Gives a test its own current world, which advances only when stepped, and a recorder that keeps
 * engine log messages off the console while it lives.
 */
#include "tests/support/TestWorld.h"

#include <algorithm>

namespace testing_support {

TestWorld::TestWorld() : worldPtr(std::make_unique<engine::World>()) { worldPtr->MakeCurrent(); }

TestWorld::~TestWorld() { worldPtr.reset(); }

void TestWorld::Step(int frames, float frameTime) {
  for (int i = 0; i < frames; ++i) worldPtr->Step(frameTime);
}

LogCapture::LogCapture() {
  engine::Debug::SetConsoleEnabled(false);
  // The listener captures this, so the destructor has to remove it before the records go away, and
  // the object must stay at its address until then.
  id = engine::Debug::AddLogListener([this](const std::string& message, const std::string& trace, engine::LogType type) {
    records.push_back({message, trace, type});
  });
}

LogCapture::~LogCapture() {
  engine::Debug::RemoveLogListener(id);
  engine::Debug::SetConsoleEnabled(true);
}

bool LogCapture::Contains(const std::string& fragment) const {
  return std::any_of(records.begin(), records.end(),
                     [&](const Record& r) { return r.message.find(fragment) != std::string::npos; });
}

int LogCapture::Count(engine::LogType type) const {
  return int(std::count_if(records.begin(), records.end(), [&](const Record& r) { return r.type == type; }));
}

}  // namespace testing_support
