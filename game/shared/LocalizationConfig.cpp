/*
 * Keeps the game's texts in a table by key, with five translations each, and answers lookups in
 * one active language. Init fills the table and then picks the language from the system; GetValue
 * finds the key's entry and passes it the active index. The languages are tied together only by
 * position, so the argument order of AddLocalValue and the indices in DetectActiveLanguage must
 * agree.
 */
#include "game/shared/LocalizationConfig.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace huebox {

// An index below zero or past the last translation gives the unknown text instead of reading
// outside the list.
std::string LocalizationConfigItem::GetValue(int index) const {
  if (index < 0 || index >= int(Values.size())) return LocalizationConfig::kUnknown;
  return Values[std::size_t(index)];
}

// Running it again changes no text, because existing keys are kept, but it does detect the
// language anew.
void LocalizationConfig::Init() {
  AddLocalValue("ID_SETTINGS_ON", "打开", "ON", "ON", "ON", "ON");
  AddLocalValue("ID_SETTINGS_OFF", "关闭", "OFF", "OFF", "OFF", "OFF");
  AddLocalValue("ID_COMMON_ADS_NOT_AVAILABLE", "广告暂时不可用，请稍后再试",
                "Ads is not available now, please try it later!",
                "Los anuncios no están disponibles ahora, ¡pruébelo más tarde!",
                "Объявления сейчас недоступны, попробуйте позже!", "Reklamy nie są teraz dostępne, spróbuj później!");
  AddLocalValue("ID_COMMON_PROGRESS_NOT_SAVED", "数据文件夹只读，进度不会被保存",
                "The data folder is read-only: progress will not be saved",
                "La carpeta de datos es de solo lectura: el progreso no se guardará",
                "Папка данных только для чтения: прогресс не будет сохранён",
                "Folder danych jest tylko do odczytu: postęp nie zostanie zapisany");
  AddLocalValue("ID_GAME_CONTINUE", "继续", "CONTINUE", "Continuar", "Продолжить", "Kontynuuj");
  AddLocalValue("ID_GAME_NOTHANKS", "不了，谢谢!", "NO, THANKS!", "¡No, gracias!", "Нет, спасибо!", "Nie, dziękuję!");
  AddLocalValue("ID_GAME_LEVEL_COMPLETE", "过关!", "LEVEL COMPLETE!", "¡Nivel superado!", "Уровень пройден!",
                "Poziom ukończony!");
  AddLocalValue("ID_RANK_EMPTY", "过一关，你的名字就会上榜", "Win a level to put your name on the board",
                "Supera un nivel para entrar en la tabla", "Пройдите уровень, чтобы попасть в таблицу",
                "Ukończ poziom, aby trafić na tablicę");
  AddLocalValue("ID_GAME_OVER", "游戏结束", "GAME OVER", "Fin del juego", "игра окончена", "Koniec gry");
  AddLocalValue("ID_CUSTOMIZE_MONSTER", "怪物", "MONSTER", "Monstruo", "чудовище", "Wróg");
  AddLocalValue("ID_CUSTOMIZE_PLAYER", "玩家", "PLAYER", "Jugador", "игрок", "Gracz");
  AddLocalValue("ID_CUSTOMIZE_OK", "选好了", "SUBMIT", "De acuerdo", "OK", "Dobrze.");
  DetectActiveLanguage();
}

// The stored order fixes the indices: 0 Chinese, 1 English, 2 Spanish, 3 Russian, 4 Polish.
// Another language needs a further parameter, a text in each call in Init and a case in
// DetectActiveLanguage; put last, it leaves the present indices valid.
void LocalizationConfig::AddLocalValue(const std::string& key, const std::string& cn, const std::string& en,
                                       const std::string& esUS, const std::string& ru, const std::string& pl) {
  if (localMap.contains(key)) return;  // the first entry for a key stays
  localMap[key].Values = {cn, en, esUS, ru, pl};
}

void LocalizationConfig::DetectActiveLanguage() { DetectActiveLanguage(engine::GetSystemLanguage()); }

void LocalizationConfig::DetectActiveLanguage(engine::SystemLanguage language) {
  using engine::SystemLanguage;
  // The three Chinese settings share one text, and a language without its own case gets English.
  switch (language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: activeIndex = 0; break;
    case SystemLanguage::Spanish: activeIndex = 2; break;
    case SystemLanguage::Russian: activeIndex = 3; break;
    case SystemLanguage::Polish: activeIndex = 4; break;
    default: activeIndex = 1; break;
  }
  engine::Debug::Log(fmt::format("#LocalizationConfig::DetectActiveLanguage, {} -> {}",
                                 engine::SystemLanguageName(language), activeIndex));
}

// Uses find because indexing the map would insert an empty entry for a missing key, which a const
// method cannot do. With Russian active, index 3 of "ID_GAME_OVER" gives "игра окончена".
std::string LocalizationConfig::GetValue(const std::string& key) const {
  const auto it = localMap.find(key);
  return it == localMap.end() ? kUnknown : it->second.GetValue(activeIndex);
}

}  // namespace huebox
