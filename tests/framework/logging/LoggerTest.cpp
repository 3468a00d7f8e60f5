// The log file writer: the header and record format, folder creation, and
// that a failing file never throws into the caller.
#include "framework/core/Logger.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace {

using TamberGameFramework::Logger;
namespace fs = std::filesystem;

// Gives each test its own folder and a Logger attached to an object in a fresh test world. The
// tests drive the logger and then read the file back as raw bytes, so the assertions cover exact
// spacing and line ends, with the times masked.
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* root = std::getenv("HUEBOX_TEST_TMP");
    // The process id and the test name keep parallel runs and neighbouring tests out of each
    // other's files. HUEBOX_TEST_TMP takes precedence over the system's temporary folder.
    folder = fs::path(root ? root : fs::temp_directory_path().string()) /
             ("logger-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left. The folder is not created
    // again here, so a test that reads a file after Init also shows that the logger creates
    // missing folders.
    fs::remove_all(folder);
    logger = world.world().CreateObject("app")->AddComponent<Logger>();
  }
  void TearDown() override { fs::remove_all(folder); }
  // Binary mode keeps line ends as written. A file that cannot be opened gives an empty string, so
  // a missing log shows up as a failed comparison and not as an exception.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  testing_support::TestWorld world;
  fs::path folder;
  Logger* logger = nullptr;
};

// text with every "yyyy-MM-dd HH:mm:ss" (or with sep instead of ':') replaced by "{T}".
inline std::string MaskTimes(const std::string& text, char sep = ':') {
  // Each 'd' stands for one digit and the other characters must match literally. With sep '.',
  // "2024-01-02 03.04.05.txt" becomes "{T}.txt".
  const std::string shape = "dddd-dd-dd dd:dd:dd";
  auto matches = [&](std::size_t at) {
    // The shape is 19 characters long, so a text of 19 can match only at index 0. Without this
    // check the loop would index past the end.
    if (at + shape.size() > text.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      const char c = text[at + i];
      const char want = shape[i] == ':' ? sep : shape[i];
      if (want == 'd' ? !(c >= '0' && c <= '9') : c != want) return false;
    }
    return true;
  };
  std::string out;
  // A match skips all 19 characters at once; otherwise one character is copied and the next
  // position is tried.
  for (std::size_t i = 0; i < text.size();) {
    if (matches(i)) {
      out += "{T}";
      i += shape.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The parentheses select the count constructor, 51 dashes. With braces the two values would be
// taken as a list of two characters.
const std::string kDashes(51, '-');

TEST_F(LoggerTest, InitWritesTheHeaderAndAnnouncesTheFile) {
  const std::string path = (folder / "Error").string() + "/";
  // The name is taken once and handed to Init, so a second that ticks over in between cannot make
  // the later comparisons fail.
  const std::string file = Logger::FileNameForNow();
  EXPECT_EQ(MaskTimes(file, '.'), "{T}.txt");
  testing_support::LogCapture log;
  logger->Init(path, file);
  EXPECT_EQ(logger->RootPath(), path);
  EXPECT_EQ(logger->FileName(), file);
  EXPECT_EQ(logger->FullPath(), path + file);
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].message, "## Create log : " + path + file);
  EXPECT_EQ(log.Records()[0].type, engine::LogType::Log);
  EXPECT_EQ(MaskTimes(Bytes(logger->FullPath())), "\n" + kDashes + "\n## Start  {T}\n" + kDashes + "\n\n");
}

TEST_F(LoggerTest, RecordsHaveTypeTimeMessageAndTrace) {
  logger->Init((folder / "Log").string() + "/", "run.txt");
  // The header length is measured first so that it can be cut off below, leaving just the records
  // to compare.
  const auto headerSize = Bytes(logger->FullPath()).size();
  logger->WriteLog("x", "", engine::LogType::Log);
  logger->WriteLog("broken\nsecond line", "at A\nat B", engine::LogType::Exception);
  logger->Write("");  // nothing
  const std::string records = Bytes(logger->FullPath()).substr(headerSize);
  EXPECT_EQ(MaskTimes(records),
            "<Log> {T} \nMessage: x\nTrace: \n"
            "<Exception> {T} \nMessage: broken\nsecond line\nTrace: at A\nat B\n");
}

TEST_F(LoggerTest, FailuresDoNotThrowOrFeedTheEngineLog) {
  fs::create_directories(folder);
  { std::ofstream(folder / "plain") << "x"; }
  testing_support::LogCapture log;
  // A regular file stands where a folder is needed, so creating "plain/Log" fails whatever
  // permissions the test runs with.
  logger->Init((folder / "plain" / "Log").string() + "/", "run.txt");
  ASSERT_GE(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].type, engine::LogType::Error);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(log.Records()[0].message.rfind("# ", 0), 0u) << "the folder failure is logged";
  EXPECT_TRUE(log.Contains("## Create log : ")) << "Init goes on";
  // Counted after Init, whose own messages are expected; from here on the number must not grow.
  const auto logged = log.Records().size();
  EXPECT_FALSE(logger->Write("lost"));
  EXPECT_NO_THROW(logger->WriteLog("lost", "", engine::LogType::Error));
  EXPECT_EQ(log.Records().size(), logged) << "a failing write must not log, or it would loop";
}

// A writer hooked to the engine log keeps every message, in order.
TEST_F(LoggerTest, HookedToTheEngineLog) {
  logger->Init((folder / "Log").string() + "/", "hooked.txt");
  // The listener captures the fixture, so it has to be removed before the test ends. The id is
  // kept for that.
  const auto id =
      engine::Debug::AddLogListener([this](const std::string& message, const std::string& trace, engine::LogType type) {
        logger->WriteLog(message, trace, type);
      });
  engine::Debug::SetConsoleEnabled(false);
  engine::Debug::LogWarning("careful");
  engine::Debug::LogError("bad");
  engine::Debug::RemoveLogListener(id);
  engine::Debug::SetConsoleEnabled(true);
  const std::string text = Bytes(logger->FullPath());
  const auto warning = text.find("<Warning> ");
  const auto error = text.find("<Error> ");
  ASSERT_NE(warning, std::string::npos);
  ASSERT_NE(error, std::string::npos);
  EXPECT_LT(warning, error);
  EXPECT_NE(text.find("Message: careful\nTrace: "), std::string::npos);
  EXPECT_NE(text.find("Message: bad\nTrace: "), std::string::npos);
}

TEST_F(LoggerTest, RecordsFromTwoThreadsStayWhole) {
  logger->Init(folder.string() + "/", "threads.txt");
  // Each thread writes 200 lines of 301 characters. A line torn or mixed with the other thread's
  // equals neither pattern below, so a count would fall short of 200.
  constexpr int kEach = 200;
  const std::string line(300, 'x');
  auto writeMany = [&](char mark) {
    for (int i = 0; i < kEach; ++i) logger->Write(std::string(1, mark) + line);
  };
  std::thread other(writeMany, 'b');
  writeMany('a');
  // Both writers must have finished before the file is read, or the counts would depend on timing.
  other.join();
  std::istringstream in(Bytes((folder / "threads.txt").string()));
  int a = 0, b = 0;
  for (std::string l; std::getline(in, l);) {
    if (l == "a" + line) ++a;
    if (l == "b" + line) ++b;
  }
  EXPECT_EQ(a, kEach);
  EXPECT_EQ(b, kEach);
}

}  // namespace
