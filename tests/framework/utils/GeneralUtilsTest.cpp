// General helpers: the string hash and conversions, texts and paths, files,
// tagged messages, callbacks and disposal, and the shuffle.
#include "framework/utils/GeneralUtils.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "framework/core/NameHash.h"
#include "framework/core/PoolableClass.h"
#include "tests/support/TestWorld.h"

namespace {

using TamberGameFramework::eFileMode;
using TamberGameFramework::GeneralExtensions;
using TamberGameFramework::GeneralUtils;
namespace fs = std::filesystem;

// The exact numbers are pinned because ToInt answers this hash for text that is no number, so a
// changed algorithm would change converted values too. The last case gives the length 7, which
// keeps the inner zero in the string, and must still hash like "abc".
TEST(StringHash, KnownValues) {
  EXPECT_EQ(GeneralUtils::StringHash("abc"), 1099313834);
  EXPECT_EQ(GeneralUtils::StringHash(""), 371857150);
  EXPECT_EQ(GeneralUtils::StringHash("abc"), TamberGameFramework::NameHash("abc"));
  // The walk stops at a 0 unit.
  EXPECT_EQ(GeneralUtils::StringHash(std::string("abc\0def", 7)), 1099313834);
}

TEST(Conversions, ToInt) {
  struct Case {
    std::string text;
    int expected;
  };
  // Outer white space and one sign are accepted, and empty text gives 0. Anything else that is not
  // a whole int is hashed: 2147483647 converts, but 2147483648 is one too large and is hashed
  // rather than wrapped or clamped.
  const std::vector<Case> cases = {
      {"12", 12},
      {" -7 ", -7},
      {"\t42\r\n", 42},
      {"+5", 5},
      {"0", 0},
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"", 0},
      {"abc", 1099313834},
      {"99999999999", GeneralUtils::StringHash("99999999999")},
      {"2147483648", GeneralUtils::StringHash("2147483648")},
      {"1.5", GeneralUtils::StringHash("1.5")},
      {"- 5", GeneralUtils::StringHash("- 5")},
      {"12a", GeneralUtils::StringHash("12a")},
      {"-", GeneralUtils::StringHash("-")},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralUtils::ToInt(c.text), c.expected) << "'" << c.text << "'";
}

TEST(Conversions, ToFloatAndFriends) {
  EXPECT_FLOAT_EQ(GeneralUtils::ToFloat("1.5"), 1.5f);
  EXPECT_FLOAT_EQ(GeneralUtils::ToFloat(" -2.25 "), -2.25f);
  EXPECT_FLOAT_EQ(GeneralUtils::ToFloat("+3"), 3.0f);
  EXPECT_FLOAT_EQ(GeneralUtils::ToFloat("1e3"), 1000.0f);
  EXPECT_FLOAT_EQ(GeneralUtils::ToFloat(".5"), 0.5f);
  // Unlike ToInt, a failed float conversion gives 0 and not a hash. The C library parser would
  // accept "nan", "inf" and "0x10", so these need refusing on their own, and "1e999" is too large
  // for a float.
  for (const char* bad : {"", "abc", "1,5", "nan", "inf", "1e999", "--1", "+-1", "0x10"}) {
    EXPECT_EQ(GeneralUtils::ToFloat(bad), 0.0f) << bad;
  }
  EXPECT_EQ(GeneralUtils::ToUint("4294967295"), 4294967295u);
  // A negative number gives 0 and does not wrap round to 4294967295.
  EXPECT_EQ(GeneralUtils::ToUint("-1"), 0u);
  EXPECT_EQ(GeneralUtils::ToByte("256"), 0);
  EXPECT_EQ(GeneralUtils::ToUshort("65535"), 65535);
  EXPECT_TRUE(GeneralUtils::IsNumeric("-1.25"));
  EXPECT_FALSE(GeneralUtils::IsNumeric("x1"));
  // Only the digits stay; the minus sign is dropped as well, so the result is not a signed number.
  EXPECT_EQ(GeneralUtils::FilterNonNumeric("a1b2-3"), "123");
}

TEST(Conversions, ToBool) {
  struct Case {
    const char* text;
    bool defaultValue;
    bool expected;
  };
  // Recognised words ignore case and override the default, so most are paired with the opposite
  // one: "0" with true must give false. "maybe" and the empty text appear with both defaults and
  // return whichever was passed.
  const std::vector<Case> cases = {
      {"Yes", false, true}, {"maybe", true, true},  {"maybe", false, false}, {"", true, true},
      {"", false, false},   {"TRUE", false, true},  {"1", false, true},      {"0", true, false},
      {"No", true, false},  {"False", true, false}, {"no", false, false},    {"2", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeneralUtils::ToBool(c.text, c.defaultValue), c.expected) << c.text << " / " << c.defaultValue;
  }
}

TEST(Texts, ComparisonsAndPaths) {
  // Two empty strings do not count as equal, and an empty prefix below does not count as a match,
  // so callers cannot use these to test for emptiness.
  EXPECT_FALSE(GeneralUtils::IsStringEqual("", ""));
  EXPECT_FALSE(GeneralUtils::IsStringEqual("a", ""));
  EXPECT_TRUE(GeneralUtils::IsStringEqual("Objects", "OBJECTS"));
  EXPECT_FALSE(GeneralUtils::IsStringEqual("Objects", "Object"));
  EXPECT_TRUE(GeneralUtils::IsStartWith("StageConfigs/a", "StageConfigs"));
  EXPECT_FALSE(GeneralUtils::IsStartWith("abc", ""));
  EXPECT_FALSE(GeneralUtils::IsStartWith("ab", "abc"));

  // The cut is at the first dot, not the last, so "a.b.c" loses both endings.
  EXPECT_EQ(GeneralUtils::RemoveFileNameExtension("a.b.c"), "a");
  EXPECT_EQ(GeneralUtils::RemoveFileNameExtension("scenes/game.abx"), "scenes/game");
  EXPECT_EQ(GeneralUtils::RemoveFileNameExtension(""), "");
  EXPECT_EQ(GeneralUtils::RemoveFileNameExtension("noext"), "noext");

  // Outer spaces are trimmed and both slash directions separate folders. A path ending in a slash
  // has an empty file name.
  EXPECT_EQ(GeneralUtils::GetFileName(" dir/sub/file.txt "), "file.txt");
  EXPECT_EQ(GeneralUtils::GetFileName("UIs\\AllInOne"), "AllInOne");
  EXPECT_EQ(GeneralUtils::GetFileName("file"), "file");
  EXPECT_EQ(GeneralUtils::GetFileName(""), "");
  EXPECT_EQ(GeneralUtils::GetFileName("dir/"), "");
  EXPECT_EQ(GeneralUtils::GetDirectoryFromFileName(" dir/sub/file.txt"), "dir/sub");
  EXPECT_EQ(GeneralUtils::GetDirectoryFromFileName("file.txt"), "");
  // A file directly under the root keeps "/" as its directory, which tells it apart from a bare
  // file name with the empty answer.
  EXPECT_EQ(GeneralUtils::GetDirectoryFromFileName("/file.txt"), "/");
  // The folders, the query after "?" and the extension all go, leaving "ui".
  EXPECT_EQ(GeneralUtils::Url2Name("file:///data/AssetBundles/ui.abx?v=2"), "ui");

  EXPECT_EQ(GeneralUtils::StringToUtf8Bytes("żó"), (std::vector<std::uint8_t>{0xC5, 0xBC, 0xC3, 0xB3}));
  EXPECT_TRUE(GeneralUtils::StringToUtf8Bytes("").empty());
}

TEST(Texts, SplittingAndArrays) {
  using Parts = std::vector<std::string>;
  // Each character of the separator string splits on its own, and empty parts are kept, also after
  // a trailing separator.
  EXPECT_EQ(GeneralUtils::SplitString("a,,b", ","), (Parts{"a", "", "b"}));
  EXPECT_EQ(GeneralUtils::SplitString("a,b;c,", ",;"), (Parts{"a", "b", "c", ""}));
  EXPECT_EQ(GeneralUtils::SplitString("a|b", std::vector<char>{'|'}), (Parts{"a", "b"}));
  // Empty text gives no parts at all, not one empty part, and an empty separator string gives none
  // either.
  EXPECT_TRUE(GeneralUtils::SplitString("", ",").empty());
  EXPECT_TRUE(GeneralUtils::SplitString("a,b", "").empty());
  // Here each separator is a whole string. "--" has to be taken as one, since splitting at each
  // "-" would put an empty part between "a" and "b".
  EXPECT_EQ(GeneralUtils::SplitString("a--b-c", std::vector<std::string>{"--", "-"}), (Parts{"a", "b", "c"}));
  EXPECT_EQ(GeneralUtils::SplitString("a::b", std::vector<std::string>{"", "::"}), (Parts{"a", "b"}));

  // The parts go through the same rules as ToInt: "x" becomes its hash and the empty part 0.
  EXPECT_EQ(GeneralUtils::ToIntArray("1,x,,-3", ","), (std::vector<int>{1, GeneralUtils::StringHash("x"), 0, -3}));
  EXPECT_TRUE(GeneralUtils::ToIntArray("", ",").empty());
  EXPECT_EQ(GeneralUtils::ToFloatArray("0.5;2", ";"), (std::vector<float>{0.5f, 2.0f}));
  EXPECT_EQ(GeneralUtils::ToStringArray("a b", " "), (Parts{"a", "b"}));
  // Takes column 1 of each row: "1:2" gives 2, "3" has no such column and gives 0, "4:5" gives 5.
  // The result keeps one entry per row.
  EXPECT_EQ(GeneralUtils::ToIntArrayFrom2DimensionsArray("1:2;3;4:5", ";", ":", 1), (std::vector<int>{2, 0, 5}));
  EXPECT_EQ(GeneralUtils::RemoveDuplicatedString({"b", "a", "b", "c", "a"}), (Parts{"b", "a", "c"}));
  EXPECT_EQ(GeneralUtils::RemoveDuplicatedObject(std::vector<int>{3, 3, 1, 3}), (std::vector<int>{3, 1}));
}

TEST(TaggedMessages, TagsAndFormatting) {
  EXPECT_EQ(GeneralUtils::TaggedLog("UIView", "m"), "<LT>UIView</LT> m");
  EXPECT_EQ(GeneralUtils::TaggedLogFormat("Net", "x={0}, y={1}", 3, "z"), "<LT>Net</LT> x=3, y=z");
  // Placeholders may repeat and come in any order: 2.5, then 1, then 2.5 join to "2.512.5".
  EXPECT_EQ(GeneralUtils::TaggedLogFormat("Net", "{1}{0}{1}", 1, 2.5), "<LT>Net</LT> 2.512.5");

  testing_support::LogCapture log;
  // {1} has no argument, so the whole format comes back unfilled, even {0}, which had a value. The
  // call still returns a tagged text and logs the error instead of throwing.
  EXPECT_EQ(GeneralUtils::TaggedLogFormat("Net", "a {0} b {1}", 1), "<LT>Net</LT> a {0} b {1}");
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].type, engine::LogType::Error);
  EXPECT_EQ(log.Records()[0].message.rfind("Debug Log Format Error: ", 0), 0u);
  EXPECT_GT(log.Records()[0].message.size(), std::string("Debug Log Format Error: ").size()) << "with the reason";

  const std::string now = GeneralUtils::GetNowTime();
  // The length is asserted first because the loop uses the same index into the 19-character
  // pattern.
  ASSERT_EQ(now.size(), 19u);
  for (std::size_t i = 0; i < now.size(); ++i) {
    // In the pattern "d" stands for any digit, and every other character must match exactly.
    const char shape = "dddd-dd-dd dd:dd:dd"[i];
    EXPECT_TRUE(shape == 'd' ? (now[i] >= '0' && now[i] <= '9') : now[i] == shape) << now;
  }
  EXPECT_FALSE(GeneralUtils::GetStackTrace().empty());
}

// Counts disposals in an int owned by the test, so the number can still be read after the object
// has been destroyed.
struct Disposable : TamberGameFramework::Base {
  int* disposed;
  explicit Disposable(int* counter) : disposed(counter) {}
  void DisposeManaged() override { ++*disposed; }
};

TEST(Lifetime, InvokeAndDestroy) {
  // Calling an empty std::function directly throws std::bad_function_call, so Invoke has to check
  // for that, and for a null pointer in the form that takes one.
  std::function<void(int)> none;
  GeneralUtils::Invoke(none, 1);  // nothing happens
  GeneralUtils::Invoke(&none, true, 1);
  GeneralUtils::Invoke(static_cast<std::function<void(int)>*>(nullptr), true, 1);
  int sum = 0;
  // x * 10 + y makes the argument order visible: (1, 2) adds 12, while swapped arguments would add
  // 21.
  std::function<void(int, int)> add = [&](int x, int y) { sum += x * 10 + y; };
  GeneralUtils::Invoke(add, 1, 2);
  GeneralUtils::Invoke(&add, false, 3, 4);
  EXPECT_TRUE(add);
  // The flag is true here, so the callback runs once more and is then emptied; the call before
  // passed false and left it set.
  GeneralUtils::Invoke(&add, true, 5, 6);
  EXPECT_FALSE(add) << "a once call clears the callback";
  EXPECT_EQ(sum, 12 + 34 + 56);

  auto list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
  // A second owner keeps the vector alive, which shows that Destroy empties the contents for every
  // holder and does not merely drop one reference.
  auto otherHolder = list;
  GeneralUtils::Destroy(list);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(otherHolder->empty()) << "the list itself is cleared";
  GeneralUtils::Destroy(list);  // empty: nothing

  int disposed = 0;
  auto object = std::make_unique<Disposable>(&disposed);
  GeneralUtils::Destroy(object);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(disposed, 1);

  // The arguments reach the constructor in parentheses, so (3, 7) means three sevens and not a
  // list of 3 and 7.
  auto created = GeneralUtils::Create<std::vector<int>>(3, 7);
  EXPECT_EQ(*created, (std::vector<int>{7, 7, 7}));
}

TEST(Lifetime, CastChecksItsParameter) {
  int disposed = 0;
  Disposable object(&disposed);
  TamberGameFramework::Base* base = &object;
  // The cast goes by the object's real type. A wrong type is an ordinary null answer, but a null
  // input throws, so the two cases cannot be confused.
  EXPECT_EQ(GeneralUtils::Cast<Disposable>(base), &object);
  EXPECT_EQ(GeneralUtils::Cast<TamberGameFramework::PoolableClass>(base), nullptr);
  EXPECT_THROW(GeneralUtils::Cast<Disposable>(static_cast<TamberGameFramework::Base*>(nullptr)), engine::Exception);
}

TEST(RandomChoices, ShuffleTakesEveryElementOnce) {
  std::vector<int> input{1, 2, 3};
  const auto result = GeneralExtensions::Shuffle(input);
  EXPECT_TRUE(input.empty()) << "the input is left empty";
  // Comparing as multisets ignores the order yet still notices a lost or doubled element.
  EXPECT_EQ(std::multiset<int>(result.begin(), result.end()), (std::multiset<int>{1, 2, 3}));

  std::set<std::vector<int>> orders;
  // Three elements have 3! = 6 orders. If all are equally likely, the chance that 300 shuffles
  // miss one is about 1 in 10^23.
  for (int i = 0; i < 300; ++i) {
    std::vector<int> three{0, 1, 2};
    orders.insert(GeneralExtensions::Shuffle(three));
  }
  EXPECT_EQ(orders.size(), 6u) << "every order of three elements comes up";

  // Resets the generator before each shuffle, so the result depends on the seed alone. With 50
  // elements, two seeds giving the same order by accident is practically ruled out.
  auto seeded = [](int seed) {
    engine::Random::InitState(seed);
    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i) list[std::size_t(i)] = i;
    return GeneralExtensions::Shuffle(list);
  };
  EXPECT_EQ(seeded(1), seeded(1));
  EXPECT_NE(seeded(1), seeded(2));

  // A null list gives an empty optional, which keeps it apart from shuffling an empty list.
  EXPECT_FALSE(GeneralUtils::Shuffle<int>(nullptr).has_value());
  std::vector<std::string> words{"a", "b"};
  const auto shuffled = GeneralUtils::Shuffle(&words);
  ASSERT_TRUE(shuffled.has_value());
  EXPECT_EQ(shuffled->size(), 2u);
  EXPECT_TRUE(words.empty());

  // An empty list of pointers gives null instead of reading an element that does not exist.
  EXPECT_EQ(GeneralExtensions::GetRandom(std::vector<int*>{}), nullptr);
  EXPECT_EQ(GeneralExtensions::GetRandom(std::vector<int>{7}), 7);
  std::vector<int> swap{1, 2, 3};
  GeneralExtensions::SwapItems(swap, 0, 2);
  GeneralExtensions::SwapItems(swap, 1, 1);
  EXPECT_EQ(swap, (std::vector<int>{3, 2, 1}));
}

// Gives each test its own folder path, made from the process id and test name. SetUp only clears
// the folder and does not create it, so the write test can show that missing parents are made.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("HUEBOX_TEST_TMP");
    folder =
        fs::path(root ? root : fs::temp_directory_path().string()) /
        ("utils-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // Reads the raw bytes in binary mode instead of through ReadText, so a fault in reading cannot
  // hide one in writing.
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path folder;
};

TEST_F(Files, WriteCreatesFoldersAndReplacesTheWholeFile) {
  const fs::path file = folder / "a" / "b" / "table.csv";
  // The long content goes first: writing the shorter text without truncating would leave a run of
  // "x" behind it.
  GeneralUtils::Write(file, std::string(100, 'x'));
  GeneralUtils::Write(file, "id,name");
  // Write ends the text with a newline, in append mode too.
  EXPECT_EQ(Bytes(file), "id,name\n") << "no tail of the longer content is left";
  GeneralUtils::Write(file, "1,one", eFileMode::Append);
  EXPECT_EQ(Bytes(file), "id,name\n1,one\n");
  // CreateNew refuses a file that already exists, and Open one that does not; both throw.
  EXPECT_THROW(GeneralUtils::Write(file, "x", eFileMode::CreateNew), engine::EnvironmentError);
  EXPECT_THROW(GeneralUtils::Write(folder / "missing.txt", "x", eFileMode::Open), engine::EnvironmentError);
  EXPECT_EQ(GeneralUtils::ReadText(file), "id,name\n1,one\n");
  EXPECT_TRUE(GeneralUtils::IsFileExisted(file));
  EXPECT_FALSE(GeneralUtils::IsFileExisted(""));
  EXPECT_FALSE(GeneralUtils::IsFileExisted(folder / "a")) << "a folder is not a file";
}

TEST_F(Files, ReadTextHonoursByteOrderMarks) {
  // The fixture only clears its folder, so it is created here before the files are saved.
  fs::create_directories(folder);
  GeneralUtils::SaveBinary(folder / "utf8.txt", {0xEF, 0xBB, 0xBF, 'h', 'i'});
  EXPECT_EQ(GeneralUtils::ReadText(folder / "utf8.txt"), "hi");
  // "hż" and a character outside the basic plane, in UTF-16 both ways.
  GeneralUtils::SaveBinary(folder / "le.txt", {0xFF, 0xFE, 'h', 0, 0x7C, 0x01, 0x3D, 0xD8, 0x00, 0xDE});
  // The mark FF FE means low byte first, so 7C 01 is U+017C. The units D83D and DE00 form a
  // surrogate pair for U+1F600 and must become one four-byte UTF-8 sequence, not two separate
  // characters.
  EXPECT_EQ(GeneralUtils::ReadText(folder / "le.txt"), "hż\xF0\x9F\x98\x80");
  // After FE FF the high byte comes first, so the same letter is stored as 01 7C.
  GeneralUtils::SaveBinary(folder / "be.txt", {0xFE, 0xFF, 0, 'h', 0x01, 0x7C});
  EXPECT_EQ(GeneralUtils::ReadText(folder / "be.txt"), "hż");
  EXPECT_THROW(GeneralUtils::ReadText(folder / "missing.txt"), engine::EnvironmentError);
  GeneralUtils::DeleteFile(folder / "be.txt");
  EXPECT_FALSE(GeneralUtils::IsFileExisted(folder / "be.txt"));
  GeneralUtils::DeleteFiles(folder, ".txt");
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(Paths, DataFolderPathsStayInside) {
  // The data path is shared by the whole process, so it is saved here and put back below;
  // otherwise later tests would work under the made-up folder.
  const auto saved = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath("/data/huebox");
  EXPECT_EQ(GeneralUtils::WritablePath(), "/data/huebox/");
  EXPECT_EQ(GeneralUtils::AssetBundleRootName(), "file:////data/huebox/AssetBundles/");
  EXPECT_EQ(GeneralUtils::GetWritableFilePath("AssetBundles/ui.abx"), "/data/huebox/AssetBundles/ui.abx");
  // Refused paths give an empty string. "a/../../b" starts inside but climbs out, and "a//b" and
  // "./a" are refused although they would stay inside, so only plain relative paths pass.
  for (const char* bad : {"../secret", "a/../../b", "/etc/passwd", "", "a//b", "./a"}) {
    EXPECT_EQ(GeneralUtils::GetWritableFilePath(bad), "") << bad;
  }
  engine::Application::SetPersistentDataPath(saved);
  EXPECT_EQ(GeneralUtils::StreamingAssetsPath().back(), '/');
}

TEST(Days, CountedInTheFixedZone) {
  EXPECT_EQ(GeneralUtils::GetDay(0), 0);
  // Days change at 16:00 UTC, which is midnight at UTC+8. Second 57599 is therefore still day 0
  // and 57600 opens day 1.
  EXPECT_EQ(GeneralUtils::GetDay(16 * 3600 - 1), 0);
  EXPECT_EQ(GeneralUtils::GetDay(16 * 3600), 1) << "midnight at UTC+8";
  EXPECT_FALSE(GeneralUtils::IsTheSameDay(16 * 3600 - 1, 16 * 3600));
  // 100000 s lies in day 1, which runs from 57600 up to 144000, so these are the start of that day
  // and of the next.
  EXPECT_EQ(GeneralUtils::GetDayStartSecondsFromCurrentSeconds(100000), 16 * 3600);
  EXPECT_EQ(GeneralUtils::GetNextDayStartSecondsFromCurrentSeconds(100000), 16 * 3600 + 86400);
  EXPECT_EQ(GeneralUtils::Sec2Hour24Format(3 * 3600 + 5 * 60 + 7), "03:05:07");
  EXPECT_EQ(GeneralUtils::MinutesSecondsFromSeconds(125), "02:05");
  // Only a lower bound can be checked on a live clock; 1600000000 falls in September 2020, so the
  // machine's clock must be set later than that.
  EXPECT_GT(GeneralUtils::GetTotalSeconds(), 1600000000);
}

}  // namespace
