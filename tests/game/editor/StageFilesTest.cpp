// Stage files as the editor and its checks read and write them: every shipped
// stage written again is the same file, saving replaces a file whole or not at
// all, and the checks name the rule and the cell of every fault.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/ContentFiles.h"
#include "game/editor/StageCommands.h"
#include "game/editor/StageFiles.h"
#include "game/level/stage/StageWriter.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace huebox;

namespace {

using testing_support::TempFolder;

// Binary mode keeps newlines as given, which the byte comparisons need. The stream is a temporary,
// so the file is flushed and closed when the statement ends and can be read on the next line.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(StageFiles, EveryShippedStageReadAndWrittenAgainIsTheSameFileByteForByte) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(engine::ContentRoot() / "StageConfigs")) {
    SCOPED_TRACE(entry.path().string());
    const auto text = engine::ReadTextFile(entry.path());
    ASSERT_TRUE(text);
    std::string error;
    // No size is passed, so each shipped name must yield its own.
    const auto document = LoadStageFile(entry.path(), std::nullopt, &error);
    ASSERT_TRUE(document) << error;
    // The text is compared as a whole: a changed number format, field order or final newline fails
    // here even when the stage means the same.
    EXPECT_EQ(WriteStage(document->Stage()), *text);
    ++checked;
  }
  // Without the count an empty or partly copied folder would pass, since the loop would have less
  // to compare. It has to change when stages are added or removed.
  EXPECT_EQ(checked, 320);
}

TEST(StageFiles, TheWriterFillsEveryFieldInItsOrderWithDirectionsAsNumbers) {
  std::string problem;
  // The input is loose on purpose: the lists are swapped, Y comes before X, the direction is a
  // name, and several fields are left out.
  const auto stage = StageConfig::Read(
      R"({"ObstacleConfigs": [{"Y": 2, "X": 4}], "MonsterConfigs": [{"X": 3, "Y": 5, "MoveDirection": "UP_DOWN", "Speed": 1.256, "FirstOffset": 2}]})",
      &problem);
  ASSERT_TRUE(stage) << problem;
  // UP_DOWN comes out as 2 and 1.256 is rounded to 1.26. Fields missing from the input are written
  // as 0 or false, and the text ends with a newline.
  EXPECT_EQ(WriteStage(*stage), R"({
  "MonsterConfigs": [
    {
      "X": 3,
      "Y": 5,
      "MoveDirection": 2,
      "Speed": 1.26,
      "FirstOffset": 2,
      "SecondOffset": 0,
      "LightSource": false
    }
  ],
  "ObstacleConfigs": [
    {
      "X": 4,
      "Y": 2,
      "LightSource": false
    }
  ]
}
)");
}

TEST(StageFiles, SavingReplacesTheFileWholeAndLeavesNoTemporaryFileBehind) {
  const fs::path folder = TempFolder("editor-save");
  const fs::path file = folder / "Stage_1111_1.json";
  // There is an old file to replace, so the save is tested over existing content and not only into
  // an empty folder.
  Write(file, "old");
  StageConfig stage;
  stage.MonsterConfigs.push_back({3, 7, MoveDirections::NONE, 0.0f, 0, 0, true});
  std::string error;
  ASSERT_TRUE(SaveStageFile(file, stage, &error)) << error;
  EXPECT_EQ(engine::ReadTextFile(file), WriteStage(stage));
  // One entry in the folder is the saved file itself; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  // A folder that is not there: the reason, and nothing written anywhere.
  EXPECT_FALSE(SaveStageFile(folder / "missing" / "Stage.json", stage, &error));
  EXPECT_THAT(error, testing::HasSubstr("does not exist"));
  // A file that cannot be replaced (a folder in its place) keeps what it was.
  fs::create_directories(folder / "Stage_Dir.json" / "inside");
  // The target is a folder with something in it, so the final replacement has to fail, and the
  // save must report that and not clear the way.
  EXPECT_FALSE(SaveStageFile(folder / "Stage_Dir.json", stage, &error));
  EXPECT_TRUE(fs::is_directory(folder / "Stage_Dir.json" / "inside"));
  // The two entries are the saved stage and the Stage_Dir.json folder, so the failed save has left
  // nothing of its own beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(StageFiles, ANameThatDoesNotSayTheSizeNeedsOne) {
  const fs::path folder = TempFolder("editor-names");
  Write(folder / "castle.json", "{}");
  std::string error;
  EXPECT_FALSE(LoadStageFile(folder / "castle.json", std::nullopt, &error));
  EXPECT_THAT(error, testing::HasSubstr("--size"));
  // The vector is width, then height, so 13, 17 gives a height of 17.
  const auto sized = LoadStageFile(folder / "castle.json", glm::ivec2(13, 17), &error);
  ASSERT_TRUE(sized) << error;
  EXPECT_EQ(sized->Height(), 17);
  // This name does give a size, which leaves the cut-off JSON as the only reason to fail.
  Write(folder / "Stage_1717_Move3.json", R"({"MonsterConfigs": [)");
  EXPECT_FALSE(LoadStageFile(folder / "Stage_1717_Move3.json", std::nullopt, &error));
  EXPECT_THAT(error, testing::HasSubstr("not valid JSON"));
}

TEST(StageChecks, NameTheRuleAndTheCellOfEveryBrokenStage) {
  const fs::path folder = TempFolder("editor-check");
  // 11 x 11, the cube starts at 5,1; "Move" stages want patrols, the others still enemies.
  const struct {
    // The name is part of the test: its digits set the grid size, and "Move" decides which kind of
    // enemy the rules accept.
    const char* name;
    const char* text;
    // Traced through two cases: Move2 starts at column 8 with an offset of 3 and would reach 11,
    // while the cells inside end at column 9. The offset 2147483647 in Move5 would overflow an int
    // when added to 4, so a separate limit on the length of a leg has to catch it.
    const char* expected;
  } cases[] = {
      {"Stage_1111_1", R"({"MonsterConfigs": [{"X": 3, "Y": 7}, {"X": 3, "Y": 7}]})", "one-actor-per-cell at 3,7"},
      {"Stage_1111_2", R"({"MonsterConfigs": [{"X": 0, "Y": 7}]})", "inside at 0,7"},
      {"Stage_1111_3", R"({"MonsterConfigs": [{"X": 3, "Y": 7}], "ObstacleConfigs": [{"X": 6, "Y": 2}]})",
       "start-zone at 6,2"},
      {"Stage_1111_Move1", R"({"MonsterConfigs": [{"X": 5, "Y": 5, "MoveDirection": 2, "Speed": 2, "FirstOffset": -3}]})",
       "start-zone at 5,5"},
      {"Stage_1111_Move2", R"({"MonsterConfigs": [{"X": 8, "Y": 6, "MoveDirection": 1, "Speed": 2, "FirstOffset": 3}]})",
       "patrol-inside at 8,6"},
      {"Stage_1111_Move3", R"({"MonsterConfigs": [{"X": 4, "Y": 6, "MoveDirection": 1, "FirstOffset": 2}]})",
       "patrol-moves at 4,6"},
      {"Stage_1111_4", R"({"MonsterConfigs": [{"X": 4, "Y": 6, "MoveDirection": 1, "Speed": 1, "FirstOffset": 2}]})",
       "patrol-kind at 4,6"},
      {"Stage_1111_5", R"({"MonsterConfigs": [{"X": 2, "Y": 8}], "ObstacleConfigs": [{"X": 1, "Y": 5}, {"X": 2, "Y": 5},
          {"X": 3, "Y": 5}, {"X": 4, "Y": 5}, {"X": 5, "Y": 5}, {"X": 6, "Y": 5}, {"X": 7, "Y": 5}, {"X": 8, "Y": 5},
          {"X": 9, "Y": 5}]})",
       "grid-connected"},
      {"Stage_1111_6", R"({"MonsterConfigs": [{"X": 1, "Y": 9, "LightSource": true}, {"X": 2, "Y": 9, "LightSource": true},
          {"X": 3, "Y": 9, "LightSource": true}, {"X": 4, "Y": 9, "LightSource": true}, {"X": 5, "Y": 9, "LightSource": true},
          {"X": 6, "Y": 9, "LightSource": true}, {"X": 7, "Y": 9, "LightSource": true}, {"X": 8, "Y": 9, "LightSource": true}]})",
       "lights: 8 lights"},
      {"Stage_1111_7", R"({})", "needs-enemy"},
      {"Stage_1111_Move4", R"({"MonsterConfigs": [{"X": 4, "Y": 6, "MoveDirection": 1, "Speed": 1, "FirstOffset": 20}]})",
       "patrol-inside at 4,6"},
      {"Stage_1111_Move5", R"({"MonsterConfigs": [{"X": 4, "Y": 6, "MoveDirection": 1, "Speed": 1, "FirstOffset": 2147483647}]})",
       "patrol leg longer than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / (std::string(c.name) + ".json");
    Write(file, c.text);
    StageCommandOptions options;
    options.files = {file};
    // Fresh streams for each case, so a message from one stage cannot satisfy the next.
    std::ostringstream out, err;
    EXPECT_EQ(CheckStageFiles(options, out, err), 1);
    // Both streams are joined because the test does not care which one carries the message. It is
    // a substring match, so a stage may break further rules as well.
    EXPECT_THAT(out.str() + err.str(), testing::HasSubstr(c.expected));
  }
  const fs::path good = folder / "Stage_1111_8.json";
  Write(good, R"({"MonsterConfigs": [{"X": 3, "Y": 7}]})");
  StageCommandOptions options;
  options.files = {good};
  std::ostringstream out, err;
  // The counterpart to the cases above: a stage that keeps the rules returns 0, so the 1s are not
  // just what the command returns for everything.
  EXPECT_EQ(CheckStageFiles(options, out, err), 0) << out.str();
}

TEST(StageChecks, ResaveRewritesOnlyFilesThatAreNotCanonical) {
  const fs::path folder = TempFolder("editor-resave");
  const fs::path loose = folder / "Stage_1111_1.json";
  const fs::path canonical = folder / "Stage_1111_2.json";
  Write(loose, R"({"MonsterConfigs": [{"X": 3, "Y": 7, "MoveDirection": "LEFT_RIGHT"}]})");
  StageConfig stage;
  stage.MonsterConfigs.push_back({4, 4, MoveDirections::NONE, 0.0f, 0, 0, false});
  // Canonical means exactly what WriteStage produces, so the file is made with it.
  Write(canonical, WriteStage(stage));
  // Taken before the run: an equal time afterwards shows that the file was not even rewritten with
  // the same text.
  const auto before = fs::last_write_time(canonical);
  StageCommandOptions options;
  options.files = {loose, canonical};
  std::ostringstream out, err;
  EXPECT_EQ(ResaveStageFiles(options, out, err), 0) << err.str();
  EXPECT_THAT(out.str(), testing::HasSubstr("1 of 2 stages rewritten"));
  // The direction given by name has become its number, which shows that the loose file was the one
  // rewritten.
  EXPECT_THAT(*engine::ReadTextFile(loose), testing::HasSubstr("\"MoveDirection\": 1,"));
  EXPECT_EQ(fs::last_write_time(canonical), before);
  // A file that does not load is named, and left as it is.
  Write(loose, "{");
  EXPECT_EQ(ResaveStageFiles(options, out, err), 1);
  EXPECT_EQ(engine::ReadTextFile(loose), "{");
}

}  // namespace
