// Touch, key and gamepad phases, synthetic input, and SDL events through the same path.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

// Input calls made between frames only queue events, and tw.Step() applies them, so each test
// acts, steps and then reads the state. The world must stay declared before the reference, because
// members are initialised in order and the reference comes out of that world.
struct InputFixture : ::testing::Test {
  testing_support::TestWorld tw;
  Input& input = tw.world().GetOrAddSystem<Input>();
  // Looks a touch up by finger id, so tests with several fingers do not depend on their order in
  // the list. A missing id records a failure before Canceled is returned, so a test that expects
  // Canceled cannot pass by accident.
  TouchPhase PhaseOf(int id) {
    for (const auto& t : input.Touches()) {
      if (t.fingerId == id) return t.phase;
    }
    ADD_FAILURE() << "no touch " << id;
    return TouchPhase::Canceled;
  }
};

TEST_F(InputFixture, ATouchGoesThroughEveryPhaseOnePerFrame) {
  struct Step {
    std::function<void()> act;
    int count;
    TouchPhase phase;
  };
  // The rows with an empty action show that Began and Moved last one frame and then fall back to
  // Stationary. After the Ended frame the touch is gone, so the last row expects a count of 0 and
  // its phase is never compared.
  const Step steps[] = {
      {[&] { input.TouchDown(0, {10, 10}); }, 1, TouchPhase::Began}, {[] {}, 1, TouchPhase::Stationary},
      {[&] { input.TouchMove(0, {30, 10}); }, 1, TouchPhase::Moved}, {[] {}, 1, TouchPhase::Stationary},
      {[&] { input.TouchUp(0, {30, 12}); }, 1, TouchPhase::Ended},   {[] {}, 0, TouchPhase::Ended},
  };
  int frame = 0;
  for (const Step& s : steps) {
    s.act();
    tw.Step();
    ASSERT_EQ(input.TouchCount(), s.count) << "frame " << frame;
    if (s.count) {
      EXPECT_EQ(input.GetTouch(0).phase, s.phase) << "frame " << frame;
    }
    ++frame;
  }
}

TEST_F(InputFixture, MovesAddUpWithinAFrameAndCancelIsItsOwnEnding) {
  input.TouchDown(3, {0, 0});
  tw.Step();
  input.TouchMove(3, {5, 0});
  input.TouchMove(3, {5, 7});
  tw.Step();
  // The delta is the sum of both moves, (5, 0) and then (0, 7). It equals the position only
  // because the finger went down at the origin.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(5, 7));
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(5, 7));
  input.TouchCancel(3);
  tw.Step();
  EXPECT_EQ(PhaseOf(3), TouchPhase::Canceled);
  tw.Step();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFixture, ATapInsideOneFrameIsSpreadOverTwoSoNoPhaseIsLost) {
  // The press and the move share the first frame, which shows Began at the moved position (2, 2).
  // The release is held back to the next frame, since one frame can show only one phase of a
  // touch.
  input.TouchDown(0, {1, 1});
  input.TouchMove(0, {2, 2});
  input.TouchUp(0, {3, 3});
  tw.Step();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(2, 2));
  // Finger 0 also drives mouse button 0, so its edges are spread over the same two frames.
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  tw.Step();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  tw.Step();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFixture, TwoFingersAreIndependent) {
  input.TouchDown(0, {1, 1});
  input.TouchDown(1, {9, 9});
  tw.Step();
  // The second finger's release is queued before the first finger's move, and neither may change
  // the phase of the other.
  input.TouchUp(1, {9, 9});
  input.TouchMove(0, {2, 1});
  tw.Step();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
}

TEST_F(InputFixture, KeysAreDownForOneFrameAndAPressInsideAFrameStillShowsBothEdges) {
  input.KeyDown(KeyCode::Space);
  tw.Step();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  input.KeyDown(KeyCode::Space);  // a repeat while held is not a new press
  tw.Step();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  input.KeyUp(KeyCode::Space);
  tw.Step();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));

  // As with a tap, the release waits one frame behind its press. The first frame reports only the
  // down edge and the second only the up edge.
  input.KeyDown(KeyCode::Escape);
  input.KeyUp(KeyCode::Escape);
  tw.Step();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
  tw.Step();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
}

TEST_F(InputFixture, GamepadButtonsAndSticks) {
  input.GamepadButtonDown(engine::GamepadButton::A);
  // Axis values are clamped to the range -1 to 1, so -2 reads back as -1.
  input.GamepadAxisMotion(engine::GamepadAxis::LeftX, -2.0f);
  tw.Step();
  EXPECT_TRUE(input.GetGamepadButtonDown(engine::GamepadButton::A));
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(engine::GamepadAxis::LeftX), -1.0f);
  input.GamepadButtonUp(engine::GamepadButton::A);
  tw.Step();
  EXPECT_TRUE(input.GetGamepadButtonUp(engine::GamepadButton::A));
  EXPECT_FALSE(input.GetGamepadButton(engine::GamepadButton::A));
  // Button and axis events fed in by hand do not count as a connected gamepad.
  EXPECT_FALSE(input.GamepadConnected());
  EXPECT_FALSE(input.Rumble(1, 1, 100));  // nothing to rumble
}

// A component that records the touches it sees in Update, as game code would.
struct SwipeWatcher : engine::Component {
  std::vector<TouchPhase> phases;
  glm::vec2 last{0};
  void Update() override {
    const Input& in = Input::Current();
    // Frames without a touch add nothing, so phases holds touch frames only, and last keeps the
    // final position after the finger has gone.
    if (in.TouchCount() == 0) return;
    phases.push_back(in.GetTouch(0).phase);
    last = in.GetTouch(0).position;
  }
};

TEST_F(InputFixture, AQueuedSwipeReachesComponentsFrameByFrame) {
  auto* watcher = engine::SceneObject::Create("Watcher")->AddComponent<SwipeWatcher>();
  tw.Step();
  input.QueueSwipe(0, {100, 100}, {100, 400}, 3);
  // The swipe fills five frames: the press, three moves and the release. The sixth shows that
  // nothing follows.
  tw.Step(6);
  const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Moved,
                                            TouchPhase::Ended};
  EXPECT_EQ(watcher->phases, expected);
  EXPECT_EQ(watcher->last, glm::vec2(100, 400));
}

// What a frame observer saw, fed back through a frame source into a fresh
// world, makes the same touches and keys frame by frame; the live queue of
// the replaying world is dropped meanwhile.
TEST(InputRecording, ObservedFramesFedBackGiveTheSameStates) {
  using Frame = std::vector<Input::Event>;
  struct State {
    std::vector<engine::Touch> touches;
    bool keyDown, keyHeld;
  };
  // The touches are copied into the State, so a recorded frame stays as it was while the input
  // moves on, and outlives the world it came from.
  auto stateOf = [](const Input& in) { return State{in.Touches(), in.GetKeyDown(KeyCode::Space), in.GetKey(KeyCode::Space)}; };
  std::vector<Frame> frames;
  std::vector<State> recorded;
  {
    // The inner block ends the recording world before the replaying one is built; only the frames
    // and the states are carried over.
    testing_support::TestWorld tw;
    Input& input = tw.world().GetOrAddSystem<Input>();
    input.SetFrameObserver([&](const Frame& f) { frames.push_back(f); });
    input.KeyDown(KeyCode::Space);
    input.KeyUp(KeyCode::Space);  // waits a frame behind its press
    input.QueueSwipe(0, {100, 100}, {100, 400}, 3);
    // The swipe is over after five frames, so the last of the seven is empty, and the observer
    // must still be called for it.
    for (int i = 0; i < 7; ++i) {
      tw.Step();
      recorded.push_back(stateOf(input));
    }
  }
  ASSERT_EQ(frames.size(), 7u);
  EXPECT_TRUE(frames.back().empty());
  EXPECT_EQ(frames[0].size(), 2u);  // the press and the key; the key's release came a frame later

  testing_support::TestWorld tw;
  Input& input = tw.world().GetOrAddSystem<Input>();
  std::size_t next = 0;
  // Hands out one recorded frame for each call and empty frames after the last. Frame i lines up
  // with recorded[i] only if the input asks once per step.
  input.SetFrameSource([&]() { return next < frames.size() ? frames[next++] : Frame{}; });
  for (std::size_t i = 0; i < frames.size(); ++i) {
    input.TouchDown(3, {1, 1});  // a live finger the replay must not see
    tw.Step();
    const State now = stateOf(input);
    // A live finger that got through would change this count. The assertion also keeps the loop
    // below inside both lists.
    ASSERT_EQ(now.touches.size(), recorded[i].touches.size()) << "frame " << i;
    for (std::size_t t = 0; t < now.touches.size(); ++t) {
      EXPECT_EQ(now.touches[t].fingerId, recorded[i].touches[t].fingerId) << "frame " << i;
      EXPECT_EQ(now.touches[t].phase, recorded[i].touches[t].phase) << "frame " << i;
      EXPECT_EQ(now.touches[t].position, recorded[i].touches[t].position) << "frame " << i;
    }
    EXPECT_EQ(now.keyDown, recorded[i].keyDown) << "frame " << i;
    EXPECT_EQ(now.keyHeld, recorded[i].keyHeld) << "frame " << i;
  }
}

// Builds a left button event. The default which of 0 stands for an ordinary mouse, while
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

TEST_F(InputFixture, TheLeftMouseButtonIsTouchZeroInRenderPixelsFromTheLowerLeft) {
  engine::Screen::SetResolution(540, 960, false);
  const glm::ivec2 window(270, 480);  // half the render size: a lower render resolution
  // Both axes scale by 2 (540 / 270 and 960 / 480), and SDL counts y from the top. So (10, 20)
  // becomes x = 20 and y = 960 - 40 = 920.
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), window);
  tw.Step();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(20, 920));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 20;
  input.HandleSdlEvent(motion, window);
  tw.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.MousePosition(), glm::vec2(60, 920));
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 30, 20), window);
  tw.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputFixture, SdlCopiesOfTouchesAsMouseAndOfTheMouseAsTouchesAreIgnored) {
  // SDL can report a touch a second time as a mouse event, and the mouse as a touch. Taking the
  // copies too would count one press twice.
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID), {450, 800});
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = SDL_MOUSE_TOUCHID;
  input.HandleSdlEvent(finger, {450, 800});
  tw.Step();
  EXPECT_EQ(input.TouchCount(), 0);
  // A real finger gets the lowest free id and normalised coordinates.
  finger.tfinger.touchId = 7;
  // SDL's finger ids can be any number, so they are mapped to small ids; 12345 becomes 0 here.
  finger.tfinger.fingerId = 12345;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  input.HandleSdlEvent(finger, {450, 800});
  tw.Step();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  // Finger coordinates run from 0 to 1 with y downwards, so y = 0.75 is 1 - 0.75 = 0.25 of the
  // height from the bottom.
  EXPECT_EQ(input.GetTouch(0).position,
            glm::vec2(0.25f * float(engine::Screen::Width()), 0.25f * float(engine::Screen::Height())));
}

TEST_F(InputFixture, EscapeAndTheAndroidBackKeyAreBothTheBackKey) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    input.HandleSdlEvent(e, {450, 800});
    tw.Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape)) << key;
    // The release also prepares the next pass: both keys map to Escape, and a press while it is
    // still held would not count as new.
    e.type = SDL_KEYUP;
    input.HandleSdlEvent(e, {450, 800});
    tw.Step();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape)) << key;
  }
}

}  // namespace
