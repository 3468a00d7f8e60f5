/*
 * Hooks an observer into the event bus that writes each event it is given as a JSON line. The
 * observer keeps a pointer to this object, so the destructor unhooks it before the stream goes
 * away.
 */
#include "apps/huebox/EventDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/core/EventManager.h"

namespace huebox {

bool EventDump::Open(const std::string& path, std::string* error) {
  out.open(path, std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  TamberGameFramework::EventManager::Get()->SetSendObserver([this](const TamberGameFramework::BaseEvent& evt) {
    // ordered_json keeps insertion order, so frame and event come before the payload's fields.
    nlohmann::ordered_json line;
    // Events sent while no World exists get frame 0.
    line["frame"] = engine::World::CurrentOrNull() ? engine::Time::FrameCount() : 0;
    line["event"] = evt.EventName();
    evt.DescribePayload(line);
    out << line.dump() << '\n';
    out.flush();  // a crash still leaves every event before it on disk
  });
  return true;
}

EventDump::~EventDump() {
  if (auto* bus = TamberGameFramework::EventManager::Existing()) bus->SetSendObserver(nullptr);
}

}  // namespace huebox
