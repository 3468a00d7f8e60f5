// The language the user prefers, from SDL's preferred locales.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown
};

// The first preferred locale SDL reports (Unknown when none); the
// environment variable HUEBOX_LANGUAGE ("pl", "zh_TW", ...) overrides it, and
// a language set with OverrideSystemLanguage overrides both.
SystemLanguage GetSystemLanguage();
// A language that stands in for the system's (the game's --language option);
// nullopt gives the choice back to the system.
void OverrideSystemLanguage(std::optional<SystemLanguage> language);
// "zh", "zh-Hans", "zh_CN" -> ChineseSimplified; "zh_TW", "zh-Hant", "zh_HK" -> ChineseTraditional;
// "en_GB" -> English; an unlisted or empty code -> Unknown.
SystemLanguage LanguageFromLocale(const std::string& language, const std::string& country = {});
const char* SystemLanguageName(SystemLanguage language);

}  // namespace engine
