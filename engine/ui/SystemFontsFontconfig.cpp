// Installed fonts found through fontconfig (every platform but the web).
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/ui/SystemFonts.h"

namespace engine::ui {
namespace {

// Both public lookups hold this mutex for their whole run, so fontconfig calls from here never
// overlap. The helpers below expect it to be held already and must not lock it themselves:
// std::mutex is not recursive, and ExactFamily runs inside both lookups.
std::mutex& FontconfigLock() {
  static std::mutex lock;
  return lock;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The strings FcPatternGetString hands out stay owned by the pattern, so callers use this before
// destroying the pattern or its font set. Without a file there is no face; a missing family just
// leaves that field as it was.
std::optional<FontFace> FaceOf(FcPattern* pattern) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  FontFace face;
  face.file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(pattern, FC_INDEX, 0, &face.index);
  FcChar8* family = nullptr;
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    face.family = reinterpret_cast<const char*>(family);
  }
  return face;
}

// A pattern can carry several family names, so each index is tried until fontconfig reports no
// more; the comparison ignores case.
bool HasFamily(FcPattern* pattern, const std::string& wanted) {
  const std::string w = Lower(wanted);
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (family && Lower(reinterpret_cast<const char*>(family)) == w) return true;
  }
  return false;
}

std::optional<FontFace> ExactFamily(const std::string& family) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return std::nullopt;
  // FcFontMatch expects a pattern that has been through both substitutions.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FontFace> face;
  // FcFontMatch returns the closest font it has even when the requested family is not installed,
  // so only a match that really carries the name counts.
  if (HasFamily(match, family)) face = FaceOf(match);
  FcPatternDestroy(match);
  return face;
}

}  // namespace

std::optional<FontFace> FindInstalledFamily(const std::string& family) {
  std::lock_guard lock(FontconfigLock());
  return ExactFamily(family);
}

std::optional<FontFace> FindFaceForGameScripts() {
  std::lock_guard lock(FontconfigLock());
  if (auto face = ExactFamily("WenQuanYi Micro Hei")) return face;
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* chars = FcCharSetCreate();
  // The charset acts as a filter: a font is listed only if it covers all six characters.
  for (FcChar32 c : {0x5e7fu, 0x4e2du, 0x41fu, 0x119u, 0x142u, 0xf1u}) FcCharSetAddChar(chars, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  std::optional<FontFace> face;
  if (set && set->nfont > 0) face = FaceOf(set->fonts[0]);
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(chars);
  FcPatternDestroy(pattern);
  return face;
}

}  // namespace engine::ui
#endif
