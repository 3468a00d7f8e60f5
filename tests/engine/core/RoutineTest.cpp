// Frame routines: when each kind of wait resumes, and how routines end.
#include <gmock/gmock.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Starts coroutines on a plain component, steps the world and compares the frame numbers at which
// they passed their marks. StartRoutine runs a body up to its first wait; after that the world's
// frames resume it, and the returned handle tells whether it is still running. The fixture's
// members depend on their order: the world comes first, then the object created in it, then the
// component on that object.
class Host : public engine::Component {};

struct Fixture {
  TestWorld t;
  engine::SceneObject* object = engine::SceneObject::Create("Host");
  Host* host = object->AddComponent<Host>();
  std::vector<long long> marks;  // frame numbers at which the routine passed a point
  void Mark() { marks.push_back(engine::Time::FrameCount()); }
};

engine::Routine SecondsThenMark(Fixture* f, float seconds, bool realtime) {
  if (realtime) {
    co_await engine::WaitForSecondsRealtime{seconds};
  } else {
    co_await engine::WaitForSeconds{seconds};
  }
  f->Mark();
}

TEST(Routine, RunsToItsFirstWaitInsideStart) {
  Fixture f;
  // The body takes the fixture as a parameter because parameters are copied into the coroutine's
  // frame, while a lambda's captures stay in the closure object and would be lost with it.
  auto body = [](Fixture* fx) -> engine::Routine {
    fx->Mark();
    co_await engine::WaitForNextFrame{};
    fx->Mark();
  };
  auto handle = f.host->StartRoutine(body(&f));
  // The first mark carries frame 0: it was made inside StartRoutine, before a frame had run.
  EXPECT_EQ(f.marks, std::vector<long long>{0});
  EXPECT_TRUE(handle.IsRunning());
  f.t.Step();
  EXPECT_EQ(f.marks, (std::vector<long long>{0, 1}));
  EXPECT_TRUE(handle.IsFinished());
}

TEST(Routine, WaitForSecondsCountsScaledTimeAndRealtimeIgnoresTheScale) {
  struct Case {
    float seconds;
    bool realtime;
    float timeScale;
    long long expectedFrame;  // at 1/60 s a frame
  };
  // At scale 2 a frame is worth 1/30 s of game time, so 1 s takes 30 frames. The realtime wait of
  // 0.5 s also takes 30, at 1/60 s each, although game time stands still.
  const Case cases[] = {
      {1.0f, false, 1.0f, 60}, {0.0f, false, 1.0f, 1},  // zero still waits for the next frame
      {1.0f, false, 2.0f, 30}, {0.5f, true, 0.0f, 30},
  };
  for (const Case& c : cases) {
    Fixture f;
    engine::Time::SetTimeScale(c.timeScale);
    f.host->StartRoutine(SecondsThenMark(&f, c.seconds, c.realtime));
    // 100 frames go well past the latest expected one, so a second resume would show as an extra
    // mark.
    f.t.Step(100);
    EXPECT_EQ(f.marks, std::vector<long long>{c.expectedFrame}) << c.seconds << "s realtime=" << c.realtime;
  }
}

TEST(Routine, TimeScaleZeroFreezesGameTimeWaits) {
  Fixture f;
  engine::Time::SetTimeScale(0.0f);
  f.host->StartRoutine(SecondsThenMark(&f, 0.1f, false));
  f.t.Step(50);
  EXPECT_TRUE(f.marks.empty());
}

TEST(Routine, EndOfFrameWaitsResumeAfterUpdateOfTheSameFrame) {
  Fixture f;
  auto body = [](Fixture* fx) -> engine::Routine {
    co_await engine::WaitForEndOfFrame{};
    fx->Mark();
    co_await engine::WaitForEndOfFrame{};
    fx->Mark();
  };
  f.host->StartRoutine(body(&f));
  f.t.Step(2);
  // The second wait begins at the end of frame 1 and must not be served by the same pass, so its
  // mark falls in frame 2.
  EXPECT_EQ(f.marks, (std::vector<long long>{1, 2}));
}

TEST(Routine, WaitUntilAsksOncePerFrameFromTheNextFrameOn) {
  Fixture f;
  int asked = 0;
  bool open = false;
  auto body = [](Fixture* fx, int* asks, bool* gate) -> engine::Routine {
    co_await engine::WaitUntil{[asks, gate] {
      ++*asks;
      return *gate;
    }};
    fx->Mark();
  };
  f.host->StartRoutine(body(&f, &asked, &open));
  // Starting the routine doesn't ask the condition yet. Three frames then ask three times, and the
  // gate opened after them is seen in frame 4.
  EXPECT_EQ(asked, 0);
  f.t.Step(3);
  EXPECT_EQ(asked, 3);
  open = true;
  f.t.Step();
  EXPECT_EQ(f.marks, std::vector<long long>{4});
}

TEST(Routine, StopsByHandleByNameAndWithItsComponent) {
  Fixture f;
  // This body has no end of its own, so a finished handle can only come from being stopped. The
  // wait in the loop is what gives control back to the frame.
  auto forever = [](Fixture* fx) -> engine::Routine {
    while (true) {
      co_await engine::WaitForNextFrame{};
      fx->Mark();
    }
  };
  auto byHandle = f.host->StartRoutine(forever(&f));
  auto byName = f.host->StartRoutine(forever(&f), "tick");
  f.t.Step();
  EXPECT_EQ(f.marks.size(), 2u);
  byHandle.Stop();
  f.host->StopRoutine("tick");
  f.t.Step();
  EXPECT_EQ(f.marks.size(), 2u);
  EXPECT_TRUE(byHandle.IsFinished());
  EXPECT_TRUE(byName.IsFinished());

  auto withComponent = f.host->StartRoutine(forever(&f));
  engine::SceneObject::Destroy(f.object);
  f.t.Step(3);
  EXPECT_TRUE(withComponent.IsFinished());
  EXPECT_EQ(f.marks.size(), 3u);  // it ran in the frame of the destroy request, then ended
}

TEST(Routine, DeactivationEndsRoutinesAndInactiveObjectsRefuseNewOnes) {
  Fixture f;
  testing_support::LogCapture capture;
  auto forever = [](Fixture* fx) -> engine::Routine {
    while (true) {
      co_await engine::WaitForNextFrame{};
      fx->Mark();
    }
  };
  auto handle = f.host->StartRoutine(forever(&f));
  f.object->SetActive(false);
  // No frame is stepped in between: deactivation has to end the routine at once.
  EXPECT_TRUE(handle.IsFinished());
  EXPECT_FALSE(f.host->StartRoutine(forever(&f)).IsRunning());
  EXPECT_TRUE(capture.Contains("inactive"));
}

TEST(Routine, StoppingItselfWhileRunningEndsAtTheNextWait) {
  Fixture f;
  engine::RoutineHandle self;
  auto body = [](Fixture* fx, engine::RoutineHandle* me) -> engine::Routine {
    // The handle is assigned when StartRoutine returns, but the body already runs inside that
    // call. Waiting one frame first makes sure that me points to a filled handle.
    co_await engine::WaitForNextFrame{};
    me->Stop();
    fx->Mark();  // the rest of this step still runs
    co_await engine::WaitForNextFrame{};
    fx->Mark();
  };
  self = f.host->StartRoutine(body(&f, &self));
  f.t.Step(3);
  EXPECT_EQ(f.marks, std::vector<long long>{1});
  EXPECT_TRUE(self.IsFinished());
}

TEST(Routine, AwaitsAnotherRoutineAndLogsAnEscapingException) {
  Fixture f;
  testing_support::LogCapture capture;
  auto child = [](Fixture* fx) -> engine::Routine {
    // 0.05 s at 1/60 s a frame is three frames, which gives the 3 expected below.
    co_await engine::WaitForSeconds{0.05f};
    fx->Mark();
    throw std::runtime_error("child failed");
  };
  auto parent = [](Fixture* fx, engine::RoutineHandle other) -> engine::Routine {
    // The child ends by throwing, yet this wait resumes normally: the exception goes to the log
    // and isn't passed on to the routine that waits.
    co_await other;
    fx->Mark();
  };
  auto handle = f.host->StartRoutine(child(&f));
  f.host->StartRoutine(parent(&f, handle));
  f.t.Step(10);
  ASSERT_EQ(f.marks.size(), 2u);
  EXPECT_EQ(f.marks[0], 3);
  EXPECT_EQ(f.marks[1], 3);  // the waiting routine resumes in the pass where the other ends
  EXPECT_TRUE(capture.Contains("child failed"));
}

}  // namespace
