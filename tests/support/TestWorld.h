// A fresh engine world for one test, stepped by hand at a fixed frame time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

class TestWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  TestWorld();
  ~TestWorld();
  engine::World& world() { return *worldPtr; }
  void Step(int frames = 1, float frameTime = kFrame);

 private:
  std::unique_ptr<engine::World> worldPtr;
};

// Collects engine log records while it lives.
class LogCapture {
 public:
  struct Record {
    std::string message;
    std::string stackTrace;
    engine::LogType type;
  };
  LogCapture();
  ~LogCapture();
  const std::vector<Record>& Records() const { return records; }
  bool Contains(const std::string& fragment) const;
  int Count(engine::LogType type) const;

 private:
  std::vector<Record> records;
  engine::LogListenerId id;
};

}  // namespace testing_support
