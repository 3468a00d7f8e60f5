// The preference store: values survive a reopen and a killed process, keys are
// plain data, and a damaged database is set aside instead of breaking start-up.
#include "engine/storage/PlayerPrefs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class PrefsFolder : public ::testing::Test {
 protected:
  // Process id and test name together make the folder unique. It is removed but not created, so
  // Open has to create it where a test doesn't. The store is shared by the whole process, and
  // Close drops whatever an earlier test left in it.
  void SetUp() override {
    const char* root = std::getenv("HUEBOX_TEST_TMP");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::path(root ? root : fs::temp_directory_path().string()) /
             ("prefs-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(folder);
    engine::PlayerPrefs::Close();
  }
  // Closes before deleting, so the store doesn't hold files that are being removed.
  void TearDown() override {
    engine::PlayerPrefs::Close();
    fs::remove_all(folder);
  }

  fs::path DbFile() const { return folder / engine::PlayerPrefs::kFileName; }
  // Looks at the folder's direct entries only. The iterator throws when the folder is missing, so
  // call this once the folder exists.
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
    }
    return found;
  }
  // The bytes of a file; a folder reads as its list of entries.
  static std::string ReadAll(const fs::path& path) {
    // Lets the case with a folder in the database's place use the same before and after comparison
    // as the files. A missing path ends up at the stream below and reads as an empty string.
    if (fs::is_directory(path)) {
      std::string names;
      for (const auto& entry : fs::directory_iterator(path)) names += entry.path().filename().string() + "\n";
      return names;
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Replaces the whole file; the stream closes on return, so the bytes are there for the next
  // reader. The parent folder must exist.
  static void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  fs::path folder;
};

TEST_F(PrefsFolder, ValuesOfEveryTypeSurviveAReopen) {
  engine::PlayerPrefs::Open(folder);
  ASSERT_TRUE(engine::PlayerPrefs::IsPersistent());
  EXPECT_EQ(engine::PlayerPrefs::DatabasePath(), DbFile());
  // The length is given because a string built from the literal alone would end at the NUL, as
  // "a".
  const std::string withNul("a\0b", 3);
  engine::PlayerPrefs::SetInt("level_id", 42);
  engine::PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
  engine::PlayerPrefs::SetFloat("bgm_volume", 0.25f);
  // SQLite turns a NaN bound as a double into NULL, so this value is easily lost on the way
  // through the database.
  engine::PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  engine::PlayerPrefs::SetString("name", "Żółw 你好");
  engine::PlayerPrefs::SetString("nul", withNul);
  engine::PlayerPrefs::SetString("empty", "");
  engine::PlayerPrefs::SetInt("overwritten", 1);
  engine::PlayerPrefs::SetInt("overwritten", 2);
  engine::PlayerPrefs::Close();

  // Shows that Close emptied the memory, so the reads after the next Open can only be answered
  // from the file.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("level_id")) << "after Close the store is a fresh one in memory";
  engine::PlayerPrefs::Open(folder);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", 1), 42);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("bgm_volume", 1.0f), 0.25f);
  // A NaN is not equal to itself, so isnan is needed here; the default of 1.0 would fail it.
  EXPECT_TRUE(std::isnan(engine::PlayerPrefs::GetFloat("nan", 1.0f)));
  EXPECT_EQ(engine::PlayerPrefs::GetString("name"), "Żółw 你好");
  EXPECT_EQ(engine::PlayerPrefs::GetString("nul"), withNul);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("empty"));
  // An empty text is a stored value: the default is for missing keys and must not replace it.
  EXPECT_EQ(engine::PlayerPrefs::GetString("empty", "default"), "");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("overwritten"), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("missing", 7), 7);
}

// One key is rewritten as int, text and float, and each write replaces the type along with the
// value. The values could all be converted, "7" to 7 or 2.0 to 2, so getting the default back
// proves that no conversion takes place.
TEST_F(PrefsFolder, AKeyReadWithAnotherTypeAnswersTheDefault) {
  engine::PlayerPrefs::Open(folder);
  engine::PlayerPrefs::SetInt("k", 5);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("k"));
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("k", "d"), "d");
  engine::PlayerPrefs::SetString("k", "7");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("k", -1), -1) << "a text is not read as a number";
  EXPECT_EQ(engine::PlayerPrefs::GetString("k"), "7");
  engine::PlayerPrefs::SetFloat("k", 2.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("k"), 2.0f);
}

TEST_F(PrefsFolder, KeysAreDataNotSql) {
  engine::PlayerPrefs::Open(folder);
  // Quotes and a comment marker would break out of SQL text, % and _ are LIKE wildcards, ? is a
  // parameter mark, and the empty key must work like the rest.
  const std::vector<std::string> keys = {"'; DROP TABLE prefs; --", "a' OR '1'='1", "%", "_", "", "\"x\"", "k?1"};
  // Each key gets its own number, 100 for the first up to 106 for the seventh, so two keys that
  // were mixed up would show in the reads.
  for (std::size_t i = 0; i < keys.size(); ++i) engine::PlayerPrefs::SetInt(keys[i], int(i) + 100);
  engine::PlayerPrefs::SetInt("other", 1);
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys[i]), int(i) + 100) << keys[i];
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("a' OR '1'='2"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("x")) << "a LIKE pattern would have matched";
  // As a LIKE pattern, % would match each key and take "other" with it.
  engine::PlayerPrefs::DeleteKey("%");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("%"));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("other")) << "deleting '%' must delete that key only";
}

TEST_F(PrefsFolder, DeleteKeyAndDeleteAllAreDurable) {
  engine::PlayerPrefs::Open(folder);
  engine::PlayerPrefs::SetInt("a", 1);
  engine::PlayerPrefs::SetInt("b", 2);
  engine::PlayerPrefs::SetInt("c", 3);
  engine::PlayerPrefs::DeleteKey("a");
  // Deleting a key that isn't there must do nothing, and must not disturb the delete before it.
  engine::PlayerPrefs::DeleteKey("never-there");
  // No Save before this Close: the single delete has to last without one, while DeleteAll below is
  // followed by Save.
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(folder);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("a"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("b"), 2);
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::Save();
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(folder);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("c"));
}

// Values are answered from memory once read: every change after a read,
// of a present or a missing key, must show in the next read.
TEST_F(PrefsFolder, ReadsFollowEveryLaterChange) {
  engine::PlayerPrefs::Open(folder);
  engine::PlayerPrefs::SetInt("a", 1);
  engine::PlayerPrefs::SetInt("b", 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("b"), 2);
  // Reading a missing key first matters: if the store remembers that it was absent, the SetInt
  // below has to overturn that.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("missing", 7), 7);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("missing"));

  engine::PlayerPrefs::SetInt("missing", 3);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("missing"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("missing", 7), 3);
  engine::PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("a"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("a", -1), -1);
  // "b" was read earlier and may be remembered, so clearing the table alone would still answer 2
  // here.
  engine::PlayerPrefs::DeleteAll();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("b", -1), -1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("missing"));

  engine::PlayerPrefs::SetFloat("b", 0.5f);
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(folder);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("b"), 0.5f) << "a reopened store reads what the file holds";
}

// Relies on SetUp having closed the store and removed the folder. The last check shows that
// working in memory creates nothing on disk.
TEST_F(PrefsFolder, WithoutOpenValuesLiveInMemory) {
  EXPECT_FALSE(engine::PlayerPrefs::IsPersistent());
  EXPECT_TRUE(engine::PlayerPrefs::DatabasePath().empty());
  engine::PlayerPrefs::SetInt("k", 9);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("k"), 9);
  engine::PlayerPrefs::Close();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("k"));
  EXPECT_FALSE(fs::exists(folder));
}

// Garbage, a damaged real database, and a foreign table of the same name: each
// is kept aside byte for byte, logged, and replaced by an empty working store.
TEST_F(PrefsFolder, AnUnreadableDatabaseIsSetAsideAndDefaultsApply) {
  // Each make gets the database path inside an existing, empty folder and leaves something there
  // that Open can't use. It is a std::function because one of the lambdas captures the fixture.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const fs::path& file) {
         std::string bytes;
         // A fixed seed gives the same garbage in each run, so a failure can be repeated.
         std::mt19937 gen(7);
         for (int i = 0; i < 9000; ++i) bytes.push_back(char(gen() & 0xFF));
         WriteAll(file, bytes);
       }},
      {"damaged pages",
       [this](const fs::path& file) {
         engine::PlayerPrefs::Open(folder);
         // 300 texts of 200 characters make at least 60,000 bytes, well above the 8192 asserted
         // below, so there are plenty of pages to damage.
         for (int i = 0; i < 300; ++i) engine::PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
         engine::PlayerPrefs::Save();
         engine::PlayerPrefs::Close();
         // With a log left beside it, SQLite could restore good pages over the damaged ones.
         // Removing a file that isn't there is no error.
         fs::remove(file.string() + "-wal");
         fs::remove(file.string() + "-shm");
         std::string bytes = ReadAll(file);
         ASSERT_GT(bytes.size(), 8192u);
         // Overwrites everything from byte 4096 on and leaves the start, with SQLite's file
         // header, intact. The file still looks like a database and the damage shows only when
         // later pages are read. Byte 4096 becomes 0xA5 and byte 4097 becomes 0xA5 ^ 0x1F = 0xBA.
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(0xA5 ^ (i * 31));
         WriteAll(file, bytes);
       }},
      {"a folder in its place", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
      {"foreign table",
       [](const fs::path& file) {
         // A perfectly valid database whose prefs table has other columns: opening it succeeds, so
         // the store has to notice the mismatch in the table itself.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score REAL); INSERT INTO prefs VALUES ('x', 1)", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make(DbFile());
    // Taken before Open, which moves the bad file away.
    const std::string before = ReadAll(DbFile());

    testing_support::LogCapture log;
    engine::PlayerPrefs::Open(folder);
    EXPECT_TRUE(log.Contains("is unreadable")) << "an error names the problem";
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    const auto aside = AsideFiles();
    // Must stop the test on failure, as front() below needs an entry.
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print thousands of raw bytes.
    EXPECT_TRUE(ReadAll(aside.front()) == before) << "the bad file is kept as it was";
    EXPECT_TRUE(log.Contains(aside.front().string()));

    ASSERT_TRUE(engine::PlayerPrefs::IsPersistent());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", 1), 1);
    // "key1" was stored before the pages were damaged; the new store starts empty and takes
    // nothing over from the bad file.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("key1"));
    engine::PlayerPrefs::SetInt("level_id", 5);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(folder);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", 1), 5) << "the new store works";
    // Still one file: the second Open found a sound database and set nothing aside.
    EXPECT_EQ(AsideFiles().size(), 1u);
    engine::PlayerPrefs::Close();
  }
}

// The path leads through a regular file, so creating the folder fails whatever rights the test
// runs with, even as root.
TEST_F(PrefsFolder, AFolderThatCannotBeMadeFallsBackToMemory) {
  fs::create_directories(folder);
  WriteAll(folder / "file", "x");
  testing_support::LogCapture log;
  engine::PlayerPrefs::Open(folder / "file" / "sub");
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_TRUE(log.Contains("kept in memory"));
  EXPECT_FALSE(engine::PlayerPrefs::IsPersistent());
  engine::PlayerPrefs::SetInt("k", 3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("k"), 3);
}

// A child writes in a loop and reports each value once its Set call returned;
// it is killed with SIGKILL at a random moment. Every reported value must read
// back, in every round, with earlier rounds' values intact.
TEST_F(PrefsFolder, KillTestNoReportedWriteIsLost) {
  fs::create_directories(folder);
  // Seeded afresh, so the kills land at other moments in each run.
  std::mt19937 gen(std::random_device{}());
  constexpr int kRounds = 6;
  std::vector<int> reportedPerRound;
  for (int round = 0; round < kRounds; ++round) {
    engine::PlayerPrefs::Close();  // no connection may cross the fork
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      engine::PlayerPrefs::Open(folder);
      for (int i = 0; i < 200000; ++i) {
        // Keys carry round and step, such as "2.5" for round 2, step 5, so a later round doesn't
        // overwrite what an earlier one reported.
        const std::string suffix = std::to_string(round) + "." + std::to_string(i);
        engine::PlayerPrefs::SetInt("int." + suffix, i * 31 + round);
        // Halves of whole numbers in this range are exact in a float, which lets the parent
        // compare with ASSERT_EQ.
        engine::PlayerPrefs::SetFloat("float." + suffix, float(i) * 0.5f);
        engine::PlayerPrefs::SetString("text." + suffix, "value-" + suffix);
        // Round 2, step 5 stores 2000005. Steps stay below 200000, so the ranges of two rounds
        // can't overlap.
        engine::PlayerPrefs::SetInt("counter", round * 1000000 + i);
        // Sent only after all four Set calls have returned, so a number in the pipe vouches for
        // the whole step. _exit leaves without running the test code and destructors inherited
        // from the parent.
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    // Blocks until the first step is reported, so the kill can't come before the child has opened
    // the store and last has a value from the start.
    int first = -1;
    ASSERT_EQ(::read(fds[0], &first, sizeof first), ssize_t(sizeof first)) << "the child never wrote";
    // Waits between 0 and 60 ms, so the kill may hit any point of a step.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(gen)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended by itself, through either _exit, would leave nothing to test.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
    int last = first;
    // Drains reports still in the pipe after the child's death. The loop ends at end of file,
    // which comes because the parent closed its own copy of the write end above.
    for (int value; ::read(fds[0], &value, sizeof value) == ssize_t(sizeof value);) last = value;
    ::close(fds[0]);
    reportedPerRound.push_back(last);

    testing_support::LogCapture log;
    engine::PlayerPrefs::Open(folder);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_TRUE(AsideFiles().empty());
    // Goes back over the earlier rounds too, since each new kill and recovery works on the file
    // that holds their values.
    for (int r = 0; r <= round; ++r) {
      for (int i = 0; i <= reportedPerRound[r]; ++i) {
        const std::string suffix = std::to_string(r) + "." + std::to_string(i);
        ASSERT_EQ(engine::PlayerPrefs::GetInt("int." + suffix, -1), i * 31 + r) << suffix;
        ASSERT_EQ(engine::PlayerPrefs::GetFloat("float." + suffix, -1.0f), float(i) * 0.5f) << suffix;
        ASSERT_EQ(engine::PlayerPrefs::GetString("text." + suffix), "value-" + suffix) << suffix;
      }
    }
    // Takes the round's offset off again: 2000417 in round 2 gives 417. The child may have set the
    // counter of the next step and died before reporting it, so last + 1 is allowed; last + 2
    // would need a report of last + 1 that the parent had read.
    const int counter = engine::PlayerPrefs::GetInt("counter", -1) - round * 1000000;
    EXPECT_GE(counter, last) << "the last reported counter is kept";
    EXPECT_LE(counter, last + 1) << "at most the write in flight went further";
  }
}

}  // namespace
