// A component that writes every engine notification it receives into a shared log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>* log, std::string label = "r") : log(log), label(std::move(label)) {}
  std::function<void()> onUpdate;
  std::function<void()> onAwake;

 protected:
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (auto call = onUpdate) call();  // a copy: the call may replace onUpdate
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  void Note(const std::string& what) { log->push_back(label + "." + what); }
  std::vector<std::string>* log;
  std::string label;
};

}  // namespace testing_support
