// huebox-editor's command line: the tasks, their files and the values they take.
#include <gmock/gmock.h>

#include "apps/editor/EditorOptions.h"

using huebox::EditorOptions;
using huebox::ParseEditorOptions;

namespace {

// Three command lines: with no task named the editor opens the file for editing, --check takes
// several files, and options may stand before the file they apply to.
TEST(EditorOptions, ReadTheTaskItsFilesAndItsValues) {
  const auto open = ParseEditorOptions({"Stage_1313_7.json", "--select", "5,7"});
  ASSERT_EQ(open.error, "");
  EXPECT_EQ(open.options.task, EditorOptions::Task::Edit);
  EXPECT_THAT(open.options.files, testing::ElementsAre("Stage_1313_7.json"));
  EXPECT_EQ(open.options.select, glm::ivec2(5, 7));

  const auto check = ParseEditorOptions({"--check", "a.json", "b.json", "--size", "13x17"});
  ASSERT_EQ(check.error, "");
  EXPECT_EQ(check.options.task, EditorOptions::Task::Check);
  EXPECT_EQ(check.options.files.size(), 2u);
  EXPECT_EQ(check.options.size, glm::ivec2(13, 17));

  const auto bot = ParseEditorOptions({"--winnable", "--dark", "--attempts", "3", "s.json"});
  ASSERT_EQ(bot.error, "");
  EXPECT_TRUE(bot.options.dark);
  EXPECT_EQ(bot.options.attempts, 3);
}

// Each case gives only a fragment of the expected message, so the text around it may change
// freely. A size with one number, 2x13 and 13x999 share one message: a malformed size and one out
// of range are reported alike.
TEST(EditorOptions, RefuseWhatTheyCannotDo) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--check"}, "name the stage files"},
      {{"--check", "--resave", "a.json"}, "cannot be combined"},
      {{"a.json", "b.json"}, "one stage at a time"},
      {{"--size", "13", "a.json"}, "--size needs"},
      {{"--size", "2x13", "a.json"}, "--size needs"},
      {{"--size", "13x999", "a.json"}, "--size needs"},
      {{"--select", "five,7"}, "--select needs"},
      {{"--attempts", "0", "--winnable", "a.json"}, "positive"},
      {{"--game"}, "needs a path"},
      {{"--bogus"}, "unknown option '--bogus'"},
  };
  // The arguments are printed on failure, since the table's rows have no names of their own.
  for (const auto& c : cases) {
    EXPECT_THAT(ParseEditorOptions(c.args).error, testing::HasSubstr(c.error)) << testing::PrintToString(c.args);
  }
}

}  // namespace
