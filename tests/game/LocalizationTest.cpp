// The text table: languages chosen from the system language, fallbacks.
#include <gtest/gtest.h>

#include "game/shared/LocalizationConfig.h"

using engine::SystemLanguage;
using huebox::LocalizationConfig;

namespace {

// Runs one shared text table through a list of system languages, switching the active language and
// reading the same keys after each switch. It then checks that adding a key that is already there
// changes nothing.
TEST(Localization, SystemLanguageChoosesTheTextsAndOthersGetEnglish) {
  auto* table = LocalizationConfig::Get();
  table->Init();
  // The two texts are listed apart because a language may translate one and not the other: Spanish
  // has its own game over text but still shows ON.
  struct Case {
    SystemLanguage language;
    const char* over;
    const char* on;
  };
  const Case cases[] = {
      {SystemLanguage::ChineseTraditional, "游戏结束", "打开"}, {SystemLanguage::Chinese, "游戏结束", "打开"},
      {SystemLanguage::Portuguese, "GAME OVER", "ON"},          {SystemLanguage::Ukrainian, "GAME OVER", "ON"},
      {SystemLanguage::Unknown, "GAME OVER", "ON"},             {SystemLanguage::Spanish, "Fin del juego", "ON"},
      {SystemLanguage::Russian, "игра окончена", "ON"},        {SystemLanguage::Polish, "Koniec gry", "ON"},
  };
  for (const Case& c : cases) {
    table->DetectActiveLanguage(c.language);
    EXPECT_EQ(table->GetValue("ID_GAME_OVER"), c.over) << engine::SystemLanguageName(c.language);
    EXPECT_EQ(table->GetValue("ID_SETTINGS_ON"), c.on);
    // This key reads the same in every language of the list, English included.
    EXPECT_EQ(table->GetValue("ID_SETTINGS_PRIVACY"), "未知");
  }
  table->DetectActiveLanguage(SystemLanguage::Polish);
  EXPECT_EQ(table->GetValue("ID_CUSTOMIZE_OK"), "Dobrze.");
  table->AddLocalValue("ID_CUSTOMIZE_OK", "a", "b", "c", "d", "e");  // an existing key stays
  EXPECT_EQ(table->GetValue("ID_CUSTOMIZE_OK"), "Dobrze.");
  table->Dispose();
}

}  // namespace
