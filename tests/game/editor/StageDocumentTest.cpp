// The stage being edited: what a cell shows, what an edit does to the stage's
// entries, and undo and redo over a run of edits.
#include <gmock/gmock.h>

#include "game/editor/EditorShortcuts.h"
#include "game/editor/StageDocument.h"
#include "game/level/stage/StageWriter.h"

using namespace huebox;

namespace {

// The cells the tests lean on: a patrol at 3,7 and an obstacle at 6,6, with every other cell
// empty. The braces fill a monster in the order X, Y, direction, speed, first offset, second
// offset, light.
StageConfig TwoActors() {
  StageConfig stage;
  stage.MonsterConfigs.push_back({3, 7, MoveDirections::LEFT_RIGHT, 2.0f, 2, -1, true});
  stage.ObstacleConfigs.push_back({6, 6, false});
  return stage;
}

TEST(StageDocument, ACellShowsItsFirstActorAndAnEditOfTheSameKindKeepsTheEntryInPlace) {
  StageConfig stage = TwoActors();
  // A still monster goes in front, so the patrol is entry 1 and the index check below notices an
  // edit that lands on the wrong entry.
  stage.MonsterConfigs.insert(stage.MonsterConfigs.begin(), {2, 2, MoveDirections::NONE, 0.0f, 0, 0, false});
  StageDocument doc(11, 11, "Stage_1111_Move1", stage);
  const CellProfile monster = doc.ProfileAt({3, 7});
  EXPECT_EQ(monster.ActorType, eActorTypes::MONSTER);
  EXPECT_EQ(monster.MoveDirection, MoveDirections::LEFT_RIGHT);
  EXPECT_EQ(monster.SecondOffset, -1);
  EXPECT_TRUE(monster.LightSource);
  EXPECT_EQ(doc.ProfileAt({6, 6}).ActorType, eActorTypes::OBSTACLE);
  EXPECT_EQ(doc.ProfileAt({5, 5}).ActorType, eActorTypes::NONE);

  CellProfile faster = monster;
  faster.Speed = 3.333f;
  ASSERT_TRUE(doc.SetProfile({3, 7}, faster));
  ASSERT_EQ(doc.Stage().MonsterConfigs.size(), 2u);
  EXPECT_EQ(doc.Stage().MonsterConfigs[1].X, 3) << "the entry keeps its place";
  EXPECT_FLOAT_EQ(doc.Stage().MonsterConfigs[1].Speed, 3.33f) << "speeds are kept as the files store them";
  EXPECT_FALSE(doc.SetProfile({3, 7}, doc.ProfileAt({3, 7}))) << "no change, no undo step";

  // A change of kind moves the cell from one list to the other: monsters go from 2 to 1, obstacles
  // from 1 to 2.
  CellProfile wall;
  wall.ActorType = eActorTypes::OBSTACLE;
  ASSERT_TRUE(doc.SetProfile({3, 7}, wall));
  EXPECT_EQ(doc.Stage().MonsterConfigs.size(), 1u);
  EXPECT_EQ(doc.Stage().ObstacleConfigs.size(), 2u);
  // A default profile has no actor, so setting it clears the cell.
  ASSERT_TRUE(doc.SetProfile({6, 6}, CellProfile{}));
  EXPECT_EQ(doc.Stage().ObstacleConfigs.size(), 1u);
}

TEST(StageDocument, UndoAndRedoOverARunOfEditsReturnTheSameStages) {
  StageDocument doc(13, 13, "Stage_1313_Move1", TwoActors());
  // Snapshots are the written text, so one comparison covers every stored field and the order of
  // the entries. seen[0] is the loaded stage and seen[i] the stage after i edits.
  std::vector<std::string> seen = {WriteStage(doc.Stage())};
  CellProfile p = doc.ProfileAt({8, 8});
  StartPatrol(p, MoveDirections::UP_DOWN);
  ASSERT_TRUE(doc.SetProfile({8, 8}, p));
  seen.push_back(WriteStage(doc.Stage()));
  // Two fields changed in one SetProfile call make a single undo step.
  p.LightSource = true;
  p.FirstOffset = 3;
  ASSERT_TRUE(doc.SetProfile({8, 8}, p));
  seen.push_back(WriteStage(doc.Stage()));
  ASSERT_TRUE(doc.SetProfile({3, 7}, CellProfile{}));
  seen.push_back(WriteStage(doc.Stage()));
  CellProfile wall;
  wall.ActorType = eActorTypes::OBSTACLE;
  ASSERT_TRUE(doc.SetProfile({2, 9}, wall));
  seen.push_back(WriteStage(doc.Stage()));
  EXPECT_TRUE(doc.Modified());

  // The last snapshot is the current stage, so the walk starts one before it: five snapshots, four
  // edits, indices 3 down to 0.
  for (int i = int(seen.size()) - 2; i >= 0; --i) {
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(WriteStage(doc.Stage()), seen[std::size_t(i)]) << "after undoing back to " << i;
  }
  EXPECT_FALSE(doc.Undo());
  EXPECT_FALSE(doc.Modified()) << "back where it was loaded";
  for (std::size_t i = 1; i < seen.size(); ++i) {
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(WriteStage(doc.Stage()), seen[i]);
  }
  EXPECT_FALSE(doc.Redo());
  // A new edit after an undo drops what could have been redone.
  doc.Undo();
  // The saved mark moves to the undone state, so Modified below can only come from the new edit.
  doc.MarkSaved();
  ASSERT_TRUE(doc.SetProfile({1, 11}, wall));
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_TRUE(doc.Modified());
}

TEST(StageDocument, TheShapeComesFromAShippedNameOnlyWhenTheSizesAgree) {
  EXPECT_EQ(StageDocument(11, 11, "Stage_1111_DarkMove3").Shape().patrols, std::optional<bool>(true));
  // With sizes that disagree the name is not believed, and patrols stays unset, which is not the
  // same as false.
  EXPECT_EQ(StageDocument(13, 17, "Stage_1111_DarkMove3").Shape().patrols, std::nullopt);
  const auto picture = StageShape::FromName("Stage_Tex_1725_04");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->picture);
  // The digits 1725 read as width 17, then height 25.
  EXPECT_EQ(picture->height, 25);
  EXPECT_FALSE(StageShape::FromName("Stage_13x13_1"));
  EXPECT_FALSE(StageShape::FromName("Stage_1313_Odd2"));
  EXPECT_FALSE(StageShape::FromName("Stage_1313_"));
}

}  // namespace
