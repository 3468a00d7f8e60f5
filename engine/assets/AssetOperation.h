// Work that finishes over frames: bundle "downloads" and asynchronous asset
// loads. Operations are polled once a frame by the AssetSystem, never waited
// on; the caller keeps the operation and asks IsDone.
#pragma once

#include <memory>

namespace engine {

class AssetOperation {
 public:
  virtual ~AssetOperation() = default;
  bool IsDone() const { return done; }
  float Progress() const { return done ? 1.0f : progress; }

  // Puts an operation on the list the frame polls.
  static void Enqueue(std::shared_ptr<AssetOperation> operation);
  // Polls every queued operation once; finished ones leave the list.
  static void PollAll();
  static void CancelAll();
  static std::size_t PendingCount();

 protected:
  // One step of work; true when the operation has finished.
  virtual bool Poll() = 0;
  float progress = 0.0f;

 private:
  bool done = false;
};

}  // namespace engine
