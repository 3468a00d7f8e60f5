// The human model's settings text and its seeded swipe lag.
#include <gtest/gtest.h>

#include <string>

#include "game/bot/HumanModel.h"

using namespace huebox;

// Checks the path from a settings text to swipe lags: the text is parsed into a model, and a hand
// built from the model and a level number draws the lags. The first test covers accepted values,
// defaults and exact error texts; the second compares hands that differ in seed or level.
TEST(HumanModel, ParsesSettingsAndNamesWhatIsWrong) {
  const struct {
    const char* text;
    // A setting left out keeps its default, which is 2 for turns and 0 for the others.
    int delay, jitter, turns;
    unsigned seed;
    const char* error;  // empty when valid
  } cases[] = {
      {"delay=250,jitter=150,turns=2,seed=1", 250, 150, 2, 1, ""},
      {"seed=4294967295,turns=0", 0, 0, 0, 4294967295u, ""},
      {"jitter=1000,delay=2000", 2000, 1000, 2, 0, ""},
      {"delay=0", 0, 0, 2, 0, ""},
      {"", 0, 0, 2, 0, "the human model needs settings such as delay=250,jitter=150,turns=2,seed=1"},
      {"delay=2001", 0, 0, 2, 0, "delay needs a whole number from 0 to 2000 milliseconds"},
      {"jitter=-1", 0, 0, 2, 0, "jitter needs a whole number from 0 to 1000 milliseconds"},
      {"turns=3", 0, 0, 2, 0, "turns needs a whole number from 0 to 2 turns"},
      {"seed=4294967296", 0, 0, 2, 0, "seed needs a whole number from 0 to 4294967295"},
      {"delay=25ms", 0, 0, 2, 0, "delay needs a whole number from 0 to 2000 milliseconds"},
      {"delay=", 0, 0, 2, 0, "delay needs a whole number from 0 to 2000 milliseconds"},
      {"delay=1,delay=2", 0, 0, 2, 0, "delay is given twice"},
      {"speed=3", 0, 0, 2, 0, "'speed=3' is not one of delay=, jitter=, turns=, seed="},
      {"delay", 0, 0, 2, 0, "'delay' is not one of delay=, jitter=, turns=, seed="},
      {"delay=1,", 0, 0, 2, 0, "'' is not one of delay=, jitter=, turns=, seed="},
      {"Delay=1", 0, 0, 2, 0, "'Delay=1' is not one of delay=, jitter=, turns=, seed="},
  };
  for (const auto& c : cases) {
    const HumanModelParse parse = ParseHumanModel(c.text);
    EXPECT_EQ(parse.error, c.error) << c.text;
    // After an error the model is not looked at, so the numbers in the failing rows are only
    // fillers.
    if (*c.error) continue;
    EXPECT_EQ(parse.model.delayMs, c.delay) << c.text;
    EXPECT_EQ(parse.model.jitterMs, c.jitter) << c.text;
    EXPECT_EQ(parse.model.turns, c.turns) << c.text;
    EXPECT_EQ(parse.model.seed, c.seed) << c.text;
    // Its text reads back as the same model (the level runner hands it on so).
    const HumanModelParse again = ParseHumanModel(parse.model.Text());
    EXPECT_EQ(again.error, "");
    EXPECT_EQ(again.model.Text(), parse.model.Text());
  }
}

TEST(HumanModel, LagsWithinItsWindowAndRepeatsForASeed) {
  const HumanModel model = ParseHumanModel("delay=250,jitter=150,seed=7").model;
  // The first two hands share seed and level and must agree draw for draw; other changes only the
  // seed, and nextLevel only the level.
  HumanHand first(model, 12), second(model, 12), other(ParseHumanModel("delay=250,jitter=150,seed=8").model, 12);
  HumanHand nextLevel(model, 13);
  bool levelsDiffer = false;
  double low = 1.0, high = 0.0;
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const double lag = first.NextLag();
    EXPECT_EQ(lag, second.NextLag());
    // Once the flag is true, || skips the call and other draws no more. That is harmless here,
    // since the flag can no longer change.
    differs = differs || lag != other.NextLag();
    levelsDiffer = levelsDiffer || lag != nextLevel.NextLag();
    low = std::min(low, lag);
    high = std::max(high, lag);
  }
  // Settings are in milliseconds and lags in seconds: 250 gives the floor of 0.25, and 250 + 150 =
  // 400 the ceiling of 0.40.
  EXPECT_GE(low, 0.25);
  EXPECT_LE(high, 0.40);
  EXPECT_LT(low, 0.26);  // the draws fill the window
  EXPECT_GT(high, 0.39);
  EXPECT_TRUE(differs);
  EXPECT_TRUE(levelsDiffer);
}
