// Tweens: patrol sequences with exact leg ends, loops, pause and kill, game
// and real time, tweens longer than a tweeny segment, linked objects, delayed
// calls and deterministic shakes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Tweens;

// Fifty frames make a second, so times such as 0.5 (25 frames) or 2.24 (112 frames) fall on a
// frame, and a sampled value can be worked out by hand.
constexpr float kFrame = 0.02f;

// Times given to RunUntil are counted from the start of the test, not from the previous call.
// GoogleTest builds a new fixture for each test, so the count begins at 0 every time.
class TweenTest : public ::testing::Test {
 protected:
  testing_support::TestWorld tw;
  double now = 0.0;  // seconds stepped so far

  // Steps frames of kFrame until `seconds` have passed since the test began.
  void RunUntil(double seconds) {
    // The half frame absorbs the rounding that builds up in `now`. For 0.5 the loop still steps at
    // 0.48, since 0.49 < 0.5, and stops near 0.50, where a bare comparison could add a 26th frame.
    // A time already reached steps nothing.
    while (now + kFrame / 2 < seconds) {
      tw.Step(1, kFrame);
      now += kFrame;
    }
  }
};

// The enemy patrol: start 5, legs +3 and -2, speed 2 cells per second.
engine::Sequence Patrol(engine::Transform& t, float start, float first, float second, float speed) {
  engine::Sequence patrol = Tweens::CreateSequence();
  // The sign of `length` only tells the direction, so the duration uses its absolute value: -2
  // cells at speed 2 take 1 second. The same length therefore serves the way out and the way back.
  const auto leg = [&](float to, float length) {
    return Tweens::MoveLocalX(t, to, std::abs(length) / speed).SetEase(Ease::Linear);
  };
  patrol.Append(leg(start + first, first))
      .Append(leg(start, first))
      .Append(leg(start + second, second))
      .Append(leg(start, second));
  // -1 repeats without end. The last leg ends at `start`, so starting over causes no jump.
  patrol.SetLoops(-1, LoopType::Restart);
  return patrol;
}

TEST_F(TweenTest, PatrolPassesEachLegEndOnTimeRepeatsAndFreezesWhenPaused) {
  SceneObject* enemy = SceneObject::Create("Enemy");
  enemy->GetTransform().SetLocalPosition({5, 3, 2});
  engine::Sequence patrol = Patrol(enemy->GetTransform(), 5, 3, -2, 2);
  EXPECT_FLOAT_EQ(patrol.Duration(), 5.0f);
  const auto x = [&] { return enemy->GetTransform().LocalPosition().x; };

  struct Sample {
    double time;
    float x;
  };
  // The legs take 1.5, 1.5, 1 and 1 seconds: x goes from 5 to 8 by 1.5 s, back to 5 by 3 s, to 3
  // by 4 s and to 5 by 5 s. Later samples check the repeat: 6.5 s is 1.5 s into the second cycle,
  // so x is 8 again.
  const Sample samples[] = {{0.5, 6}, {1.5, 8}, {2, 7},   {3, 5}, {3.5, 4}, {4, 3},
                            {4.5, 4}, {5, 5},   {6.5, 8}, {8, 5}, {9, 3},   {10, 5}};
  for (const Sample& s : samples) {
    RunUntil(s.time);
    EXPECT_NEAR(x(), s.x, 1e-3f) << "at " << s.time << " s";
  }
  EXPECT_EQ(enemy->GetTransform().LocalPosition().y, 3.0f);
  EXPECT_TRUE(patrol.IsPlaying());

  // This is 0.5 s into the third cycle: 5 + 0.5 * 2 = 6.
  RunUntil(10.5);
  EXPECT_NEAR(x(), 6.0f, 1e-3f);
  patrol.Pause();
  RunUntil(12.0);
  EXPECT_NEAR(x(), 6.0f, 1e-3f) << "paused, it stays where it is";
  EXPECT_TRUE(patrol.IsActive());
  EXPECT_FALSE(patrol.IsPlaying());
  // The 1.5 s spent paused do not count. One second after resuming, the patrol is 1.5 s into its
  // cycle, at the far end of the first leg, x = 8.
  patrol.Resume();
  RunUntil(13.0);
  EXPECT_NEAR(x(), 8.0f, 1e-3f);

  patrol.Kill();
  EXPECT_TRUE(patrol.IsEnded());
  RunUntil(13.5);
  EXPECT_NEAR(x(), 8.0f, 1e-3f) << "a killed patrol moves no more";
}

TEST_F(TweenTest, LegOfLengthZeroTakesNoTime) {
  SceneObject* enemy = SceneObject::Create("Enemy");
  enemy->GetTransform().SetLocalPosition({5, 0, 0});
  // With a first length of 0, the first two legs last 0 / 2 = 0 seconds and the other two last 1
  // second each. At 1.0 s x is 5 + 2 = 7, and at 2.5 s, half a second into the second cycle, it is
  // 6.
  engine::Sequence patrol = Patrol(enemy->GetTransform(), 5, 0, 2, 2);
  EXPECT_FLOAT_EQ(patrol.Duration(), 2.0f);
  RunUntil(1.0);
  EXPECT_NEAR(enemy->GetTransform().LocalPosition().x, 7.0f, 1e-3f);
  RunUntil(2.5);
  EXPECT_NEAR(enemy->GetTransform().LocalPosition().x, 6.0f, 1e-3f);
}

// One row of the loop table: the value and the ended state expected at `time`. `name` becomes part
// of the test's name, so it must be unique and hold only letters, digits and underscores.
struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  double time;
  float value;
  bool ended;
};

// GoogleTest finds this by its name and argument type, and prints the row's name instead of its
// raw bytes.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValueAtTime) {
  const LoopCase& c = GetParam();
  // -1 lies outside the tween's range of 0 to 10, so a setter that was never called shows up as a
  // failure.
  float value = -1;
  int completions = 0;
  engine::Tween tween = Tweens::FromTo(0, 10, 1.0f, [&](float v) { value = v; })
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&] { ++completions; });
  RunUntil(c.time);
  EXPECT_NEAR(value, c.value, 1e-3f);
  EXPECT_EQ(tween.IsEnded(), c.ended);
  EXPECT_EQ(completions, c.ended ? 1 : 0);
  // Another second may bring the first completion, as in OnceHalfway, but must never bring a
  // second one; hence at most 1 rather than an exact count.
  RunUntil(c.time + 1.0);
  EXPECT_LE(completions, 1);
}

// Each cycle lasts 1 second. Yoyo runs every second cycle backwards, so two cycles end at 0, while
// Restart ends at 10. At 2.24 s the endless yoyo is in its third cycle, forwards again, at 0.24 *
// 10 = 2.4.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{"OnceHalfway", LoopType::Restart, 1, 0.5, 5, false},
                                           LoopCase{"OnceDone", LoopType::Restart, 1, 1.0, 10, true},
                                           LoopCase{"RestartSecondCycle", LoopType::Restart, 2, 1.5, 5, false},
                                           LoopCase{"RestartDoneAtEnd", LoopType::Restart, 2, 2.0, 10, true},
                                           LoopCase{"YoyoTurnsBack", LoopType::Yoyo, 2, 1.5, 5, false},
                                           LoopCase{"YoyoDoneAtStart", LoopType::Yoyo, 2, 2.0, 0, true},
                                           LoopCase{"YoyoEndlessThirdCycle", LoopType::Yoyo, -1, 2.24, 2.4f, false},
                                           LoopCase{"RestartEndless", LoopType::Restart, -1, 7.24, 2.4f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, EasingsAndTweensLongerThanOneTweenySegment) {
  float smooth = 0, linear = 0, longValue = 0;
  Tweens::FromTo(0, 1, 1.0f, [&](float v) { smooth = v; });  // the default ease
  Tweens::FromTo(0, 1, 1.0f, [&](float v) { linear = v; }).SetEase(Ease::Linear);
  engine::Tween longTween = Tweens::FromTo(0, 100, 100.0f, [&](float v) { longValue = v; }).SetEase(Ease::Linear);
  RunUntil(0.5);
  EXPECT_NEAR(linear, 0.5f, 1e-4f);
  // Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(smooth, 0.75f, 1e-3f) << "out-quad: fast start, gentle end";
  RunUntil(80.0);
  EXPECT_NEAR(longValue, 80.0f, 0.01f);
  EXPECT_TRUE(longTween.IsActive());
  RunUntil(100.0);
  // Exact on purpose: the end value must be hit without rounding left over from the 5000 frames
  // before it.
  EXPECT_EQ(longValue, 100.0f);
  EXPECT_TRUE(longTween.IsEnded());
}

// A leg's values are worked out without a tweeny curve; they must be the
// curve's own, bit for bit, or replays and the bot's runs would drift.
TEST(TweenSegmentTest, ValuesAreTweenyCurvesBitForBit) {
  using E = tweeny::easing;
  // The easings are objects of different types, so both lambdas take them as `auto`.
  const auto curve = [](auto easing, float start, float end) {
    auto c = tweeny::from(start).to(end).during(engine::kTweenSegmentMilliseconds);
    c.via(easing);
    return c;
  };
  const auto check = [&](Ease ease, auto easing) {
    const engine::TweenEaseFunction f = engine::EaseFunction(ease);
    // A rising, a falling, a sign-crossing and a constant range.
    for (const auto [start, end] : {std::pair{0.0f, 1.0f}, {2.4f, 2.0f}, {-3.5f, 17.25f}, {5.0f, 5.0f}}) {
      auto reference = curve(easing, start, end);
      std::vector<float> progresses = {0.0f, 1e-7f, 1.0f / 65535.0f, 0.25f, 0.5f, 0.999f, 0.99999f, 1.0f};
      for (int i = 1; i < 600; ++i) progresses.push_back(float(i) * (0.02f / 1.7f));  // frames of odd lengths
      for (const float p : progresses) {
        // The step is about 0.01176, so from i = 86 on the progress exceeds 1 and is skipped.
        if (p > 1.0f) continue;
        // A float argument to seek is a progress from 0 to 1, not a time in milliseconds; `true`
        // suppresses the curve's callbacks.
        const float expected = reference.seek(p, true);
        const float got = engine::SegmentValue(f, p, start, end);
        // Comparing the bits also tells 0.0 from -0.0, which == would accept as equal. A failed
        // ASSERT leaves only this lambda, so the remaining easings are still checked.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
            << int(ease) << " at " << p << " from " << start << " to " << end;
      }
    }
  };
  check(Ease::Linear, E::linear);
  check(Ease::InSine, E::sinusoidalIn);
  check(Ease::OutSine, E::sinusoidalOut);
  check(Ease::InOutSine, E::sinusoidalInOut);
  check(Ease::InQuad, E::quadraticIn);
  check(Ease::OutQuad, E::quadraticOut);
  check(Ease::InOutQuad, E::quadraticInOut);
  check(Ease::InCubic, E::cubicIn);
  check(Ease::OutCubic, E::cubicOut);
  check(Ease::InOutCubic, E::cubicInOut);
  check(Ease::InBack, E::backIn);
  check(Ease::OutBack, E::backOut);
  check(Ease::InOutBack, E::backInOut);
}

TEST_F(TweenTest, ToTakesItsStartWhenItStartsAndDelayWaits) {
  SceneObject* object = SceneObject::Create("Mover");
  engine::Tween move = Tweens::Move(object->GetTransform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  object->GetTransform().SetPosition({2, 0, 0});  // after the tween was made, before it starts
  EXPECT_FLOAT_EQ(move.Duration(true), 1.5f);
  RunUntil(0.5);
  EXPECT_NEAR(object->GetTransform().Position().x, 2.0f, 1e-4f);
  // Half of the way from 2 to 10 is 6. A start read when the tween was made, at x = 0, would give
  // 5 here.
  RunUntil(1.0);
  EXPECT_NEAR(object->GetTransform().Position().x, 6.0f, 1e-3f);
  RunUntil(1.5);
  EXPECT_EQ(object->GetTransform().Position(), glm::vec3(10, 0, 0));
  EXPECT_TRUE(move.IsEnded());
}

TEST_F(TweenTest, KillEndsAtOnceOrCompletesAndHandlesReadEnded) {
  float a = 0, b = 0;
  int aDone = 0, bDone = 0;
  engine::Tween ta =
      Tweens::FromTo(0, 10, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
  engine::Tween tb =
      Tweens::FromTo(0, 10, 1.0f, [&](float v) { b = v; }).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
  RunUntil(0.3);
  // A plain kill leaves the value where it is and skips OnComplete. Kill(true) sets the end value
  // and calls OnComplete at once, before another frame is stepped.
  ta.Kill();
  tb.Kill(true);
  EXPECT_TRUE(ta.IsEnded());
  EXPECT_TRUE(tb.IsEnded());
  EXPECT_NEAR(a, 3.0f, 1e-3f);
  EXPECT_EQ(b, 10.0f);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  RunUntil(1.0);
  EXPECT_NEAR(a, 3.0f, 1e-3f);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(tw.world().GetOrAddSystem<engine::TweenSystem>().ActiveCount(), 0u);
  // A handle that was never given a tween reads as ended too.
  EXPECT_TRUE(engine::Tween().IsEnded());
}

TEST_F(TweenTest, TweenOfADestroyedObjectEnds) {
  SceneObject* object = SceneObject::Create("Doomed");
  // This tween has no SetLink and must end through its target alone; the sequence below is tied to
  // the object by SetLink.
  engine::Tween move = Tweens::MoveLocal(object->GetTransform(), {5, 5, 5}, 1.0f);
  engine::Sequence seq = Tweens::CreateSequence();
  seq.Append(Tweens::Scale(object->GetTransform(), glm::vec3(0.0f), 1.0f)).SetLink(object);
  RunUntil(0.2);
  SceneObject::Destroy(object);
  // Well before the tweens' natural end at 1.0 s, so being ended here can only come from the
  // destruction.
  RunUntil(0.4);
  EXPECT_TRUE(move.IsEnded());
  EXPECT_TRUE(seq.IsEnded());
  RunUntil(1.5);
  EXPECT_EQ(tw.world().GetOrAddSystem<engine::TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
  float game = 0, real = 0;
  int calls = 0, gameCalls = 0;
  engine::Time::SetTimeScale(0.5f);
  Tweens::FromTo(0, 1, 1.0f, [&](float v) { game = v; }).SetEase(Ease::Linear);
  Tweens::FromTo(0, 1, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetTime(engine::TweenTime::Real);
  RunUntil(1.0);
  EXPECT_NEAR(game, 0.5f, 1e-3f);
  EXPECT_EQ(real, 1.0f);

  engine::Time::SetTimeScale(0.0f);
  // No time is named here, yet the call must run on real time and fire at scale 0. Its twin on
  // game time must not fire at all.
  engine::Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; });
  Tweens::DelayedCall(
      0.5f, [&] { ++gameCalls; }, engine::TweenTime::Game);
  // The call is due at 1.0 + 0.5 = 1.5 s, and this is two frames short of it.
  RunUntil(1.46);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(call.IsActive());
  RunUntil(1.5);
  EXPECT_EQ(calls, 1) << "on time, with the time scale at 0";
  EXPECT_TRUE(call.IsEnded());
  RunUntil(3.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_NEAR(game, 0.5f, 1e-3f);
}

TEST_F(TweenTest, SequenceCallbacksFireOncePerCycle) {
  std::vector<std::string> events;
  float value = 0;
  engine::Sequence seq = Tweens::CreateSequence();
  seq.AppendCallback([&] { events.push_back("start"); })
      .Append(Tweens::FromTo(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .AppendCallback([&] { events.push_back("end"); });
  seq.SetLoops(2).OnComplete([&] { events.push_back("done"); });
  // Callbacks take no time: 0.5 + 0.25 = 0.75. That falls between the frames at 0.74 and 0.76, so
  // one frame holds both the first "end" and the second "start", and each must still fire once and
  // in order.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
  RunUntil(2.0);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "start", "end", "done"}));
  EXPECT_EQ(value, 1.0f);
}

// Each call builds its own world and seeds the generator before making the shake, so the seed
// alone decides the path. The 30 frames cover 0.6 s, a little more than the shake's 0.5 s.
std::vector<glm::vec3> ShakePath(int seed) {
  testing_support::TestWorld tw;
  engine::Random::InitState(seed);
  SceneObject* camera = SceneObject::Create("Camera");
  camera->GetTransform().SetLocalPosition({3, 4, -100});
  Tweens::ShakePosition(camera->GetTransform(), 0.5f, 0.5f, 10, 90.0f, true);
  std::vector<glm::vec3> path;
  for (int i = 0; i < 30; ++i) {
    tw.Step(1, kFrame);
    path.push_back(camera->GetTransform().LocalPosition());
  }
  return path;
}

TEST(TweenShakeTest, ShakeIsDeterministicForASeedFadesOutAndReturnsHome) {
  const auto first = ShakePath(7);
  const auto again = ShakePath(7);
  const auto other = ShakePath(8);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  const glm::vec3 home(3, 4, -100);
  float early = 0, late = 0;
  // Entry i is the position after (i + 1) * 0.02 seconds: `early` covers the time up to 0.16 s,
  // `late` 0.38 to 0.48 s, and entry 24 is the frame at 0.5 s.
  for (std::size_t i = 0; i < first.size(); ++i) {
    const float offset = glm::length(first[i] - home);
    EXPECT_LE(offset, 0.5f + 1e-4f);
    if (i < 8) early = std::max(early, offset);
    if (i >= 18 && i < 24) late = std::max(late, offset);
  }
  // Guards against a shake that hardly moves, which would pass the upper bound above.
  EXPECT_GT(early, 0.2f);
  EXPECT_LT(late, early) << "fading out";
  EXPECT_EQ(first[24], home) << "back home after 0.5 s";
  EXPECT_EQ(first.back(), home);
}

}  // namespace
