// Something a world owns and hands out by type: an engine system, a cache, the
// records of the framework's singletons. A service lives exactly as long as
// its world, so a second world starts from nothing.
#pragma once

namespace engine {

class WorldService {
 public:
  WorldService() = default;
  WorldService(const WorldService&) = delete;
  WorldService& operator=(const WorldService&) = delete;
  virtual ~WorldService() = default;
};

}  // namespace engine
