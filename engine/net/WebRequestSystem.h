// Owns libcurl's multi handle and advances the world's web requests once a
// frame, before anything else of the frame runs.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class WebRequest;

class WebRequestSystem final : public EngineSystem {
 public:
  WebRequestSystem();
  ~WebRequestSystem() override;
  int Order() const override { return -100; }
  void OnFrameBegin() override { Poll(); }
  // Advances every transfer without waiting; also callable between frames.
  void Poll();
  void Add(const std::shared_ptr<WebRequest>& request);
  void Remove(WebRequest& request);
  std::size_t ActiveCount() const { return active.size(); }

 private:
  void* multi;
  std::vector<std::shared_ptr<WebRequest>> active;
};

}  // namespace engine
