// Configuration tables: the text format, item parsing, lookups, bad input and
// the written form.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/assets/config/ConfigFiles.h"
#include "framework/assets/config/VoskCsvParser.h"
#include "framework/assets/models/CharacterModel.h"
#include "framework/core/NameHash.h"
#include "tests/support/TestWorld.h"

namespace TamberGameFramework {
namespace {

using testing_support::LogCapture;

// Follows configuration tables from CSV text to typed items and back to a file. The parser splits
// text into rows, the table turns each row into an item through its CreateConfigItem and
// ParseConfigItem overrides, and lookups then go by number, by hashed text id or by filter. The
// small tables each override a different part: typed columns, the factory alone, or the
// replacement for missing ids. The last test uses the shared ConfigFiles registry, which holds one
// table per type and fills tables from queued commands.
struct FruitItem : ConfigItem {
  std::string name;
  std::int32_t price = 0;
  void WriteToFile(std::string& builder) const override {
    // The base writes the id, so the fields added here start with a comma: id 5, lime, 9 becomes
    // "5,lime,9". Their order must match WriteHeaders, or the file reads back into the wrong
    // columns.
    ConfigItem::WriteToFile(builder);
    builder += "," + name + "," + std::to_string(price);
  }
};

class FruitTable : public ConfigFileExtension<FruitTable> {
 public:
  // The leading "#" marks the header line, and the names must be those that ParseConfigItem looks
  // up.
  void WriteHeaders(std::string& builder) const override { builder += "#id,name,price"; }
  std::shared_ptr<ConfigItem> CreateConfigItem() override { return std::make_shared<FruitItem>(); }
  std::shared_ptr<ConfigItem> ParseConfigItem(const VoskCsvRow& row) override {
    // The cast is unchecked and relies on CreateConfigItem returning a FruitItem, which the base
    // call uses to make the item.
    auto item = std::static_pointer_cast<FruitItem>(ConfigFile::ParseConfigItem(row));
    item->name = ReadString(row, "name");
    // Text that is no number leaves the price at 0 and is logged with its line; the row itself is
    // kept.
    item->price = ReadInt(row, "price");
    return item;
  }
};

// The smallest usable table. The using line keeps the base's CreateConfigItem<T>(id) template
// reachable, because the override below would otherwise hide it.
class BareTable : public ConfigFile {
 public:
  using ConfigFile::CreateConfigItem;
  std::shared_ptr<ConfigItem> CreateConfigItem() override { return std::make_shared<ConfigItem>(); }
};

// Adds a replacement item that records which missing ids were looked up.
class ReplacingTable : public BareTable {
 public:
  std::vector<std::int32_t> asked;
  struct Fallback : ConfigItem {
    // Points into the table's own vector, so the fallback must not be used after the table is
    // gone.
    std::vector<std::int32_t>* asked = nullptr;
    void HandleEmptyID(std::int32_t id) override { asked->push_back(id); }
  };
  // The base calls this while parsing, even when the asset is null, and lookups of unknown ids
  // then return replaceItem.
  void CreateReplaceItem() override {
    auto fallback = std::make_shared<Fallback>();
    fallback->asked = &asked;
    replaceItem = fallback;
  }
};

std::vector<std::vector<std::string>> FieldsOf(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  // The result needs a name of its own: looping directly over the dereferenced return value could
  // leave the loop reading a destroyed temporary.
  const auto rows = VoskCsvParser::Parse(text);
  for (const auto& row : *rows) out.push_back(row.Fields());
  return out;
}

TEST(VoskCsvParserTest, TextRulesGiveTheseRows) {
  using Rows = std::vector<std::vector<std::string>>;
  const struct {
    std::string text;
    Rows rows;
  } cases[] = {
      {"#id,name\r\n1,a\r\n\r\n#note\r\n2,b\r\n", {{"1", "a"}, {"2", "b"}}},
      {"1,a\n2,b", {{"1", "a"}, {"2", "b"}}},   // no header: the first line is data
      {"#id\n1,x\r2,y\n", {{"1", "x2", "y"}}},  // a lone CR joins two lines
      {"#id\n a , b \n", {{" a ", " b "}}},     // fields are not trimmed
      {"#id\n,,\n", {{"", "", ""}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldsOf(c.text), c.rows) << c.text;
  // No text at all gives no result, while the empty text in the table above gives a result with
  // zero rows.
  EXPECT_FALSE(VoskCsvParser::Parse(std::nullopt).has_value());
}

TEST(VoskCsvParserTest, ColumnsByNameAndPosition) {
  const auto rows = *VoskCsvParser::Parse("#id, name\n7\n1,a,extra\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["id"], "7");
  EXPECT_FALSE(rows[0][" name"].has_value());  // short row: the name is absent
  EXPECT_EQ(rows[1][" name"], "a");            // the header keeps its space
  EXPECT_FALSE(rows[1]["name"].has_value());
  // Negative positions count from the end: with three fields, -1 is the third. Position 3 wraps
  // round to 0 in the same way.
  EXPECT_EQ(rows[1][-1], "extra");
  EXPECT_EQ(rows[1][3], "1");  // the field count wraps to the first
  EXPECT_EQ(rows[1].LineNumber(), 3);
  EXPECT_FALSE((*VoskCsvParser::Parse("1,a"))[0]["id"].has_value());
}

TEST(VoskCsvParserTest, OverlongLineIsSkippedAndNamed) {
  LogCapture log;
  // One character over the limit is enough to drop the line. The rows around it still load, and
  // the log names its place in the text.
  const std::string text = "#id\n1\n" + std::string(VoskCsvParser::kMaxLineLength + 1, '9') + "\n3\n";
  EXPECT_EQ(FieldsOf(text), (std::vector<std::vector<std::string>>{{"1"}, {"3"}}));
  EXPECT_TRUE(log.Contains("line: 3"));
}

TEST(ConfigFileTest, ItemsIdsAvailabilityAndLookups) {
  FruitTable table;
  // Apple's row ends before available_type and kiwi's field is empty; both count as available.
  // Kiwi's id is not a number, so it is stored under the hash of "abc".
  table.ParseFromPureText(
      "#id,name,price,available_type\n1,apple,3\nabc,kiwi,4,\n12,pear,5,1\n20,plum,6,0\n21,fig,7,-1\n");
  EXPECT_EQ(table.Count(), 3u);  // available_type 0 and -1 are dropped
  EXPECT_EQ(table.GetConfigItem<FruitItem>(1)->name, "apple");
  EXPECT_EQ(table.GetConfigItem<FruitItem>("abc")->name, "kiwi");
  EXPECT_EQ(table.GetConfigItem<FruitItem>(NameHash("abc"))->price, 4);
  EXPECT_EQ(table.GetConfigItem<FruitItem>(12)->name, "pear");
  EXPECT_EQ(table.GetConfigItem<FruitItem>("12"), nullptr);  // text ids always hash
  EXPECT_EQ(table.GetConfigItem<FruitItem>(20), nullptr);
  // The unknown id 99 is left out of the result and does not appear as a null entry.
  EXPECT_EQ(table.GetConfigItems<FruitItem>({12, 99, 1}).size(), 2u);
  const auto cheap = table.GetAllConfigItemsWithFilter<FruitItem>([](const FruitItem& f) { return f.price < 5; });
  // Apple at 3 and kiwi at 4 pass the filter and keep the order of the text, which makes kiwi the
  // second.
  ASSERT_EQ(cheap.size(), 2u);
  EXPECT_EQ(cheap[1]->name, "kiwi");
  // A null filter selects nothing, not everything.
  EXPECT_TRUE(table.GetAllConfigItemsWithFilter<FruitItem>(nullptr).empty());
  // Kiwi at 4 and pear at 5 both match; the earlier row wins.
  EXPECT_EQ(table.GetConfigItemWithFilter<FruitItem>([](const FruitItem& f) { return f.price > 3; })->name, "kiwi");
}

TEST(ConfigFileTest, MissingIdsUseTheReplaceItem) {
  ReplacingTable table;
  table.ParseFromTextAsset(nullptr);  // a missing asset still makes the replace item
  EXPECT_NE(table.GetConfigItem<ConfigItem>(5), nullptr);
  EXPECT_EQ(table.asked, std::vector<std::int32_t>{5});
  BareTable bare;
  bare.ParseFromPureText("#id\n1\n");
  EXPECT_EQ(bare.GetConfigItem<ConfigItem>(5), nullptr);
}

TEST(ConfigFileTest, BadRowsAreNamedAndTheRestLoads) {
  LogCapture log;
  FruitTable table;
  table.ParseFromPureText("#id,name,price\n1,apple,3\n1,again,4\n2,kiwi,cheap\n3,pear,5\n");
  EXPECT_EQ(table.Count(), 3u);
  EXPECT_EQ(table.GetConfigItem<FruitItem>(1)->name, "apple");
  EXPECT_EQ(table.GetConfigItem<FruitItem>(2)->price, 0);
  EXPECT_EQ(table.GetConfigItem<FruitItem>(3)->price, 5);
  EXPECT_TRUE(log.Contains("line: 3, duplicated id: 1"));
  EXPECT_TRUE(log.Contains("line: 4, column price is not a number: 'cheap'"));
}

TEST(ConfigFileTest, ContractFailures) {
  BareTable bare;
  EXPECT_THROW(bare.ParseFromPureText("1,a\n"), engine::Exception);  // no id column
  ConfigFile base;
  EXPECT_THROW(base.ParseFromPureText("#id\n1\n"), engine::Exception);  // CreateConfigItem not overridden
  // Creating an item in code is stricter than parsing: a repeated id throws here, where a repeated
  // row is only logged.
  bare.CreateConfigItem<ConfigItem>(4);
  EXPECT_THROW(bare.CreateConfigItem<ConfigItem>(4), engine::Exception);
}

std::string ReadAll(const std::filesystem::path& path) {
  // Binary mode keeps the carriage returns, which the exact comparison of the written form needs.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ConfigFileTest, WrittenFormReadsBackAndReplacesTheOldFile) {
  const auto dir = std::filesystem::temp_directory_path() / "huebox-config-test";
  std::filesystem::remove_all(dir);
  const auto path = dir / "sub" / "table.csv";
  std::filesystem::create_directories(path.parent_path());
  // The old content is longer than the new, so leftover characters would show if the file were
  // written over without being cut. The unnamed stream closes at the end of this statement, before
  // the save.
  std::ofstream(path) << std::string(500, 'x');
  BareTable bare;
  bare.CreateConfigItem<ConfigItem>(3);
  bare.CreateConfigItem<ConfigItem>(1);
  ASSERT_TRUE(bare.SaveToFile(path.string()));
  // Items come out in the order they were created, 3 before 1, not sorted by id. Lines are joined
  // by CR LF, but the file ends in a bare LF.
  EXPECT_EQ(ReadAll(path), "#id\r\n3\r\n1\n");
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

  FruitTable fruits;
  fruits.ParseFromPureText("#id,name,price\n5,lime,2\n");
  // The lookup gives the stored item itself, so this change reaches the saved file.
  fruits.GetConfigItem<FruitItem>(5)->price = 9;
  ASSERT_TRUE(fruits.SaveToFile(path.string()));
  FruitTable again;
  again.ParseFromPureText(ReadAll(path));
  EXPECT_EQ(again.GetConfigItem<FruitItem>(5)->price, 9);
  EXPECT_EQ(again.Count(), 1u);

  // A target that cannot be replaced (a folder) fails and leaves no temporary.
  std::filesystem::create_directories(dir / "blocked" / "inner");
  // The folder holds another folder, so a file cannot take its place. The save must report this
  // and remove its ".tmp" neighbour.
  EXPECT_FALSE(fruits.SaveToFile((dir / "blocked").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "blocked.tmp"));
  std::filesystem::remove_all(dir);
}

TEST(ConfigFilesTest, RegistryCommandsAndModels) {
  TamberGameFramework::ConfigFiles* files = ConfigFiles::Get();
  files->CreateConfigFile<BareTable>()->ParseFromPureText("#id\n1\n");
  EXPECT_THROW(files->CreateConfigFile<BareTable>(), engine::Exception);
  EXPECT_THROW(files->GetConfigFile<FruitTable>(), engine::Exception);
  EXPECT_NE((files->GetConfigItem<BareTable, ConfigItem>(1)), nullptr);
  // Adding a command only queues it; the table is created when ExecOneCommand runs, one command
  // per call.
  files->AddConfigCommand<FruitTable>("Configs/missing_a");
  files->AddConfigCommand<FruitTable>("Configs/missing_b");
  EXPECT_EQ(files->TotalCount, 2);
  files->ExecOneCommand();
  // The asset does not exist, but the command still registers an empty table. The pointer is kept
  // to show that the second command does not make a new one.
  FruitTable* fruits = files->GetConfigFile<FruitTable>();
  files->ExecOneCommand();
  EXPECT_EQ(files->GetConfigFile<FruitTable>(), fruits);  // the second command reuses the table
  EXPECT_TRUE(files->IsConfigFilesFinished());
  fruits->ParseFromPureText("#id,name,price\n8,date,1\n");

  // A model made from a configuration item describes its kind with it.
  auto item = files->GetConfigItem<FruitTable, FruitItem>(8);
  auto model = ModelBase::CreateDummy(1, item);
  EXPECT_EQ(model->CastConfig<FruitItem>()->name, "date");
  // The id in the JSON is the item's 8, not the 1 given to CreateDummy.
  EXPECT_EQ(model->ToJson()["id"], 8);
  // The registry is shared through Get, so it is disposed here to keep these tables from meeting
  // later tests.
  files->Dispose();
}

}  // namespace
}  // namespace TamberGameFramework
