// The manual pages name every option the executables take, so the page a
// player reads does not fall behind --help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "apps/huebox/LaunchOptions.h"
#include "apps/levels/LevelRun.h"

namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every "--name" in the text, without the dashes.
std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> found;
  auto isName = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
  for (auto at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    auto end = at + 2;
    while (end < text.size() && isName(text[end])) ++end;
    if (end > at + 2 && text[at + 2] != '-') found.insert(text.substr(at + 2, end - at - 2));
  }
  return found;
}

// roff writes a hyphen as "\-": "\-\-record\-dir" is --record-dir.
std::string Unescaped(std::string page) {
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  return page;
}

TEST(ManualPage, NamesEveryOptionOfTheHelp) {
  const auto packaging = std::filesystem::path(HUEBOX_SOURCE_DIR) / "packaging";
  const struct {
    const char* page;
    std::string usage;
  } pages[] = {{"huebox.6", huebox::LaunchUsage()}, {"huebox-levels.6", huebox::levels::RunUsage()}};
  for (const auto& p : pages) {
    const auto documented = LongOptions(Unescaped(ReadText(packaging / p.page)));
    const auto options = LongOptions(p.usage);
    ASSERT_GT(options.size(), 5u) << p.page;
    for (const auto& option : options) EXPECT_TRUE(documented.count(option)) << p.page << " lacks --" << option;
  }
}

}  // namespace
