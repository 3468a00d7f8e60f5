// Locale codes to language values.
#include "engine/platform/SystemLanguage.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Codes are lower case and matched whole. Some languages have several, such as the older "iw"
// beside "he" and "in" beside "id". "zh" is absent because LanguageFromLocale settles it earlier
// from script and country.
constexpr std::pair<const char*, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// Indexed by the enum's value, so the order must match SystemLanguage exactly: a language added
// there needs its name at the same place here, or every later name shifts.
constexpr const char* kNames[] = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};

// Returns a reference to the one stored value, so the setter and the getter share it. It starts
// empty, meaning no override, and no lock guards it.
std::optional<SystemLanguage>& Override() {
  static std::optional<SystemLanguage> language;
  return language;
}

}  // namespace

void OverrideSystemLanguage(std::optional<SystemLanguage> language) { Override() = language; }

// Splits the code into language, script and country, all in lower case, then decides Chinese by
// script or country and everything else by the table.
SystemLanguage LanguageFromLocale(const std::string& languageCode, const std::string& countryCode) {
  // Accept "zh_TW.UTF-8", "zh-Hant-TW" and the like in the language part too.
  std::string code = Lower(languageCode);
  std::string country = Lower(countryCode);
  // Drops the encoding or modifier, so "zh_tw.utf-8" becomes "zh_tw". This has to come before the
  // split: in "en.utf-8" the dash would otherwise be taken for the separator and leave "en.utf" as
  // the language.
  if (const auto dot = code.find_first_of(".@"); dot != std::string::npos) code.resize(dot);
  std::string script;
  if (const auto sep = code.find_first_of("-_"); sep != std::string::npos) {
    // Copied before code is shortened, as the resize discards this part.
    std::string rest = code.substr(sep + 1);
    code.resize(sep);
    if (const auto sep2 = rest.find_first_of("-_"); sep2 != std::string::npos) {
      // Three parts, as in "zh-hant-tw", give script "hant" and country "tw". A country passed by
      // the caller takes precedence over the one found here.
      script = rest.substr(0, sep2);
      if (country.empty()) country = rest.substr(sep2 + 1);
    } else if (rest.size() == 4) {
      // Script codes have four letters, so the "hant" of "zh-hant" is taken as a script, while the
      // "tw" of "zh_tw" goes on to be the country.
      script = rest;
    } else if (country.empty()) {
      country = rest;
    }
  }
  if (code == "zh") {
    if (script == "hant" || country == "tw" || country == "hk" || country == "mo")
      return SystemLanguage::ChineseTraditional;
    // Plain "zh" lands here too, as does any country not named above.
    return SystemLanguage::ChineseSimplified;
  }
  for (const auto& [c, language] : kCodes) {
    if (code == c) return language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
  // The order of these checks is the precedence: override, then environment variable, then SDL.
  if (Override()) return *Override();
  // A variable that is set but empty counts as not set.
  if (const char* forced = std::getenv("HUEBOX_LANGUAGE"); forced && *forced) return LanguageFromLocale(forced);
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return SystemLanguage::Unknown;
  SystemLanguage result = SystemLanguage::Unknown;
  // SDL ends the list with an entry whose language is null, so this also covers an empty list. The
  // country may be null as well, and a std::string must not be built from null.
  if (locales[0].language)
    result = LanguageFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
  // The list belongs to the caller. It is freed only after its strings have been used, and the
  // result holds no pointer into it.
  SDL_free(locales);
  return result;
}

const char* SystemLanguageName(SystemLanguage language) {
  // The unsigned conversion turns a negative value into a huge one, so the single comparison below
  // catches bad values at both ends.
  const auto i = std::size_t(language);
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace engine
