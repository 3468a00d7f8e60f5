// A fixed list of swipes played into the running game, one each time the
// player's cube has come to rest (the first one also leaves the title page):
// "left,up,right,down". For recorded runs: event dumps, pictures, checks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace huebox {

class SwipeScript {
 public:
  enum class Swipe { Left, Right, Up, Down };

  // Null, with the reason in error, for a list with an unknown direction.
  static std::optional<SwipeScript> Parse(const std::string& text, std::string* error);

  // Looks at the game after a frame and swipes when the cube is ready for it.
  void AfterFrame(engine::World& world);
  bool Done() const { return next >= swipes.size(); }

 private:
  std::vector<Swipe> swipes;
  std::size_t next = 0;
  int restingFrames = 0;
};

}  // namespace huebox
