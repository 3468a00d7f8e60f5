// The stores on a disk that fills up and in a data folder that is read-only:
// stored values stay readable and intact, and a write that cannot be kept is
// reported as failed, never as done.
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/social/LocalGameServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Runs the preference store and the leaderboard against two faults, a disk that refuses writes and
// a mount turned read-only, then reopens the same folder to see what was kept. FreshFolder puts
// the process id in the name, so test processes running side by side don't wipe each other's data.
// Report and SignIn wrap the request, Poll and callback steps into one call. The read-only tests
// write first, close the store, and only then remount the folder.
fs::path FreshFolder(const std::string& name) {
  const char* base = std::getenv("HUEBOX_TEST_TMP");
  auto folder = fs::path(base ? base : "/tmp") / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Reports a score and answers what the store said.
bool Report(engine::social::LocalGameServices& services, std::int64_t score) {
  // False until the callback says otherwise, so an answer that doesn't come by the end of Poll
  // counts as a failed report.
  bool kept = false;
  services.ReportScore(score, "board", [&](bool ok) { kept = ok; });
  services.Poll();
  return kept;
}

// Activates before authenticating, as a request without Activate is refused, and polls to get the
// answer. The returned pointer is the caller's own object; nothing is allocated.
engine::social::LocalGameServices* SignIn(engine::social::LocalGameServices& services) {
  services.Activate();
  bool ok = false;
  services.Authenticate([&](bool signedIn, const std::string&) { ok = signedIn; });
  services.Poll();
  EXPECT_TRUE(ok);
  return &services;
}

TEST(FullDisk, PreferenceWritesFailLoudlyAndTheStoreSurvives) {
  testing_support::FullDisk disk;
  const auto folder = FreshFolder("full-prefs");
  engine::PlayerPrefs::Open(folder);
  ASSERT_TRUE(engine::PlayerPrefs::IsPersistent());
  engine::PlayerPrefs::SetInt("level_id", 6);
  disk.SetFull(true);
  // The throw alone is not enough: the read further down must still answer 6, so the refused 7 may
  // not linger in the values held in memory.
  EXPECT_THROW(engine::PlayerPrefs::SetInt("level_id", 7), engine::EnvironmentError);
  EXPECT_THROW(engine::PlayerPrefs::SetString("name", std::string(100000, 'x')), engine::EnvironmentError);
  // Shows that the fault really reached the disk, so the throws above were not caused by something
  // else.
  EXPECT_GT(disk.RefusedWrites(), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id"), 6);
  disk.SetFull(false);
  engine::PlayerPrefs::SetInt("level_id", 8);
  engine::PlayerPrefs::Close();
  // Created before Open, so that messages logged while opening are counted.
  testing_support::LogCapture log;
  engine::PlayerPrefs::Open(folder);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "the file is sound";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id"), 8);
  // The long text was refused whole; no part of it may turn up under its key after a reopen.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("name"));
  engine::PlayerPrefs::Close();
  fs::remove_all(folder);
}

TEST(FullDisk, ALeaderboardScoreThatCannotBeKeptIsReportedAsFailed) {
  testing_support::FullDisk disk;
  testing_support::TestWorld t;
  const auto folder = FreshFolder("full-board");
  {
    engine::social::LocalGameServices services(folder);
    SignIn(services);
    EXPECT_TRUE(Report(services, 5));
    disk.SetFull(true);
    // 9 would beat the stored 5, so a top score of 5 afterwards proves that the refused report
    // left no trace.
    EXPECT_FALSE(Report(services, 9));
    EXPECT_EQ(services.TopScores("board", 10).at(0).score, 5);
    disk.SetFull(false);
    EXPECT_TRUE(Report(services, 11));
  }
  engine::social::LocalGameServices again(folder);
  SignIn(again);
  EXPECT_EQ(again.TopScores("board", 10).at(0).score, 11);
  fs::remove_all(folder);
}

// A data folder on a read-only mount. Mounting needs a private mount namespace,
// which the test run gives these tests (HUEBOX_PRIVATE_MOUNTS); elsewhere they skip.
class ReadOnlyData : public testing::Test {
 protected:
  // A skip returns from here with mounted still false, and TearDown runs all the same, which is
  // why it checks that flag before unmounting.
  void SetUp() override {
    const char* allowed = std::getenv("HUEBOX_PRIVATE_MOUNTS");
    if (!allowed || std::string(allowed) != "1") GTEST_SKIP() << "needs a private mount namespace";
    folder = FreshFolder("read-only");
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m"), 0) << "mount: " << std::strerror(errno);
    mounted = true;
  }
  // The store is closed first so that it lets go of its files; MNT_DETACH takes the mount out of
  // the tree even if something still holds it.
  void TearDown() override {
    engine::PlayerPrefs::Close();
    if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
  }
  // A read-only mount refuses writes even to root, which permission bits would not. The kernel
  // refuses this remount while a file on it is open for writing, so close the stores before
  // calling.
  void MakeReadOnly() {
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  }

  fs::path folder;
  bool mounted = false;
};

TEST_F(ReadOnlyData, StoredPreferencesAreUsedAndThePlayerIsTold) {
  // Closed cleanly, and left by a killed run with its write-ahead log.
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "closed");
    // The first pass left the mount read-only; remounting without MS_RDONLY makes it writable
    // again for the second.
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
    fs::remove_all(folder / engine::PlayerPrefs::kFileName);
    engine::PlayerPrefs::Open(folder);
    engine::PlayerPrefs::SetInt("level_id", 42);
    engine::PlayerPrefs::SetString("skin", "gold");
    if (killed) {
      // A copy of the files as a kill leaves them: the log not yet folded in.
      for (const char* side : {"", "-wal", "-shm"}) {
        const fs::path file = folder / (std::string(engine::PlayerPrefs::kFileName) + side);
        // Copied while the store is open: closing the last SQLite connection folds the log into
        // the database and deletes it.
        fs::copy_file(file, file.string() + ".kept", fs::copy_options::overwrite_existing);
      }
    }
    engine::PlayerPrefs::Close();
    if (killed) {
      for (const char* side : {"", "-wal", "-shm"}) {
        const fs::path file = folder / (std::string(engine::PlayerPrefs::kFileName) + side);
        // Puts back all three files from the same moment, replacing the cleanly closed database,
        // so the next Open meets an unfolded log on a mount it can't write to.
        fs::rename(file.string() + ".kept", file);
      }
    }
    MakeReadOnly();
    testing_support::LogCapture log;
    engine::PlayerPrefs::Open(folder);
    EXPECT_TRUE(engine::PlayerPrefs::IsReadOnly());
    EXPECT_FALSE(engine::PlayerPrefs::IsPersistent());
    EXPECT_TRUE(log.Contains("will not be saved"));
    // The default of 1 differs from the stored 42, so falling back to defaults would show.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", 1), 42);
    EXPECT_EQ(engine::PlayerPrefs::GetString("skin"), "gold");
    engine::PlayerPrefs::SetInt("level_id", 43);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", 1), 43) << "the run goes on in memory";
    engine::PlayerPrefs::Close();
  }
}

// The inner block destroys the first services object before the remount. 30 beats the stored 17,
// so its refusal comes from the read-only folder and not from being a lower score.
TEST_F(ReadOnlyData, TheLeaderboardShowsStoredScoresAndRefusesNewOnes) {
  testing_support::TestWorld t;
  {
    engine::social::LocalGameServices services(folder);
    SignIn(services);
    EXPECT_TRUE(Report(services, 17));
  }
  MakeReadOnly();
  engine::social::LocalGameServices services(folder);
  SignIn(services);
  EXPECT_EQ(services.TopScores("board", 10).at(0).score, 17);
  EXPECT_FALSE(Report(services, 30));
}

}  // namespace
