/*
 * Converts, splits and formats text, reads and writes files, and does calendar arithmetic on
 * seconds counted from DATE_BASE. Number conversions go through two strict parsers, ParseInteger
 * and ParseReal, which answer nothing unless the whole trimmed text is a number; the public
 * wrappers turn that into a fallback value instead of an error. The array conversions split first
 * and then convert each part with the same wrappers, so a bad entry changes its own slot but not
 * the length. File reading, writing and deletion report failures by throwing
 * engine::EnvironmentError. The day functions build on GetDay, so they share one day boundary,
 * shifted by TIME_ZONE hours.
 */
#include "framework/utils/GeneralUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"
#include "framework/core/NameHash.h"

namespace TamberGameFramework {
namespace {

// Plain ASCII comparisons, so the result does not depend on the C locale and bytes of multi-byte
// UTF-8 characters never match. The range from tab to carriage return also covers line feed,
// vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A whole, optionally signed run of ASCII digits, or nothing.
std::optional<std::int64_t> ParseInteger(std::string_view s, std::int64_t min, std::int64_t max) {
  s = TrimView(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A lone sign or blank text ends here, as there is no digit to read.
  if (s.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + std::uint64_t(c - '0');
    // Checked after each digit, so magnitude is at most 2^40 before the next multiplication by 10
    // and cannot wrap around 64 bits, however long the text is.
    if (magnitude > (std::uint64_t(1) << 40)) return std::nullopt;  // far beyond every range asked for
  }
  const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
  // Out of range means no value, not a clamped one: 256 asked for with a maximum of 255 gives
  // nothing.
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(std::string_view s) {
  s = TrimView(s);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // With the plus removed, a second sign would otherwise be read as the number's own, and "+-5"
    // would pass as -5.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  // Only plain decimal and exponent notation: no "inf", "nan" or hex.
  for (char c : s) {
    if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return std::nullopt;
  }
  // The stream reads in the classic locale whatever the process's locale is,
  // and needs no floating-point from_chars (which some standard libraries lack).
  std::istringstream in{std::string(s)};
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  // The character filter lets through texts such as "1-2", where the stream stops after the 1; the
  // peek rejects them because something is left over. fail() has to be tested first, since peek on
  // a stream already at its end may set the fail bit itself.
  if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Appends one code point as one to four bytes: the lead byte holds the length mark and the top
// bits, each following byte six more bits. For example 0x20AC becomes E2 82 AC. The caller must
// pass a valid code point, as surrogates are not checked here.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(char(code));
  } else if (code < 0x800) {
    out.push_back(char(0xC0 | (code >> 6)));
    out.push_back(char(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(char(0xE0 | (code >> 12)));
    out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(char(0x80 | (code & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (code >> 18)));
    out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(char(0x80 | (code & 0x3F)));
  }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unitAt = [&](std::size_t i) -> std::uint32_t {
    const auto a = std::uint8_t(bytes[i]);
    const auto b = std::uint8_t(bytes[i + 1]);
    return bigEndian ? (std::uint32_t(a) << 8 | b) : (std::uint32_t(b) << 8 | a);
  };
  // Steps by whole two-byte units; an odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::uint32_t unit = unitAt(i);
    // A high surrogate is joined with the next unit only if that unit is complete and a low
    // surrogate. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const std::uint32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low surrogate; the loop's own step skips the high one.
        i += 2;
        continue;
      }
    }
    // A surrogate without its partner has no UTF-8 form, so the replacement character takes its
    // place and decoding goes on with the next unit.
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
    AppendUtf8(out, unit);
  }
  return out;
}

// Division rounding down instead of toward zero, so moments before the base date fall in negative
// days: -1 / 86400 is 0 with remainder -1, and the differing signs lower it to -1. Without this,
// day 0 would be nearly two days long.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::string FileError(const char* what, const std::filesystem::path& path, const std::error_code& error) {
  return fmt::format("{} '{}': {}", what, path.string(), error.message());
}

}  // namespace

// ---- checks ----

void GeneralUtils::Assert(bool expression, const std::string& msg) {
  if (expression) return;
  // Logged before the throw, so the message reaches the log even when a caller catches the
  // exception.
  engine::Debug::Log("#" + msg);
  throw engine::Exception(msg);
}

// ---- logging ----

std::string GeneralUtils::TaggedLog(std::string_view tag, std::string_view msg) {
  return fmt::format("{0}{1}{2}{3}{4}", "<LT>", tag, "</LT>", " ", msg);
}

std::string GeneralUtils::FormatOrLog(const std::string& text,
                                      const fmt::dynamic_format_arg_store<fmt::format_context>& store) {
  // A malformed format string or a missing argument must not bring down the caller just for a log
  // line: the error is logged and the text comes back with its placeholders unfilled.
  try {
    return fmt::vformat(text, store);
  } catch (const fmt::format_error& error) {
    engine::Debug::LogError(std::string("Debug Log Format Error: ") + error.what());
    return text;
  }
}

std::string GeneralUtils::GetStackTrace() { return engine::CaptureStackTrace(1); }

std::string GeneralUtils::GetNowTime() { return GetNowTime("%Y-%m-%d %H:%M:%S"); }

std::string GeneralUtils::GetNowTime(const char* strftimeFormat) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[128];
  // strftime answers 0 when the result does not fit in the buffer, and the returned string is then
  // empty.
  const std::size_t length = std::strftime(buffer, sizeof buffer, strftimeFormat, &local);
  return std::string(buffer, length);
}

std::vector<std::string> GeneralUtils::RemoveDuplicatedString(const std::vector<std::string>& stringList) {
  return RemoveDuplicatedObject(stringList);
}

// ---- texts ----

std::int32_t GeneralUtils::StringHash(std::string_view s) { return NameHash(s); }

// Text that is not a 32-bit integer answers its name hash, so a field may hold either a number or
// a name. " 42 " gives 42 and "abc" its hash; a number out of range, such as 3000000000, is hashed
// too. Only empty text gives 0 without being parsed.
int GeneralUtils::ToInt(std::string_view s) {
  if (s.empty()) return 0;
  if (const auto value =
          ParseInteger(s, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())) {
    return int(*value);
  }
  return NameHash(s);
}

float GeneralUtils::ToFloat(std::string_view s) {
  const auto value = ParseReal(s);
  // Converting a double beyond the float range is undefined, so a value such as 1e39 gives 0, like
  // text that is no number.
  if (!value || std::abs(*value) > double(std::numeric_limits<float>::max())) return 0.0f;
  return float(*value);
}

double GeneralUtils::ToDouble(std::string_view s) { return ParseReal(s).value_or(0.0); }

// The default decides which words count: with true, only "false", "no" and "0" give false; with
// false, only "true", "yes" and "1" give true. An unknown word therefore yields the default. Case
// is ignored, but blanks are not trimmed.
bool GeneralUtils::ToBool(std::string_view s, bool defaultValue) {
  if (s.empty()) return defaultValue;
  std::string lower;
  lower.reserve(s.size());
  for (char c : s) lower.push_back(Lower(c));
  if (defaultValue) return !(lower == "false" || lower == "no" || lower == "0");
  return lower == "true" || lower == "yes" || lower == "1";
}

// Negative, malformed or too large text gives 0 here and in the two narrower conversions below;
// ToByte of "256" is 0, not 255.
std::uint32_t GeneralUtils::ToUint(std::string_view s) {
  return std::uint32_t(ParseInteger(s, 0, std::numeric_limits<std::uint32_t>::max()).value_or(0));
}

std::uint16_t GeneralUtils::ToUshort(std::string_view s) {
  return std::uint16_t(ParseInteger(s, 0, std::numeric_limits<std::uint16_t>::max()).value_or(0));
}

std::uint8_t GeneralUtils::ToByte(std::string_view s) {
  return std::uint8_t(ParseInteger(s, 0, std::numeric_limits<std::uint8_t>::max()).value_or(0));
}

bool GeneralUtils::IsNumeric(std::string_view s) { return ParseReal(s).has_value(); }

// Keeps the digits only, so signs and decimal points go as well: "-1.5" becomes "15".
std::string GeneralUtils::FilterNonNumeric(std::string_view s) {
  std::string digits;
  std::copy_if(s.begin(), s.end(), std::back_inserter(digits), IsDigit);
  return digits;
}

// Empty parts keep their place as 0: "1,,3" split at "," gives 1, 0, 3. A part that is no number
// becomes its hash, through ToInt.
std::vector<int> GeneralUtils::ToIntArray(std::string_view s, std::string_view seperator) {
  std::vector<int> result;
  for (const auto& part : ToStringArray(s, seperator)) result.push_back(ToInt(part));
  return result;
}

std::vector<float> GeneralUtils::ToFloatArray(std::string_view s, std::string_view seperator) {
  std::vector<float> result;
  for (const auto& part : ToStringArray(s, seperator)) result.push_back(ToFloat(part));
  return result;
}

std::vector<std::string> GeneralUtils::ToStringArray(std::string_view s, std::string_view seperator) {
  if (s.empty()) return {};
  // SplitString answers an empty list for an empty separator; here the whole text is kept as the
  // single entry instead.
  if (seperator.empty()) return {std::string(s)};
  return SplitString(s, seperator);
}

// Splits into rows, then takes column index2 of each. "1:10|2" with "|", ":" and index 1 gives 10
// and 0: a row too short for the column, or a negative index, still yields an entry, so results
// stay aligned with the rows.
std::vector<int> GeneralUtils::ToIntArrayFrom2DimensionsArray(std::string_view s, std::string_view separator1,
                                                              std::string_view separator2, int index2) {
  std::vector<int> result;
  for (const auto& part : ToStringArray(s, separator1)) {
    const auto inner = ToStringArray(part, separator2);
    result.push_back(index2 >= 0 && std::size_t(index2) < inner.size() ? ToInt(inner[std::size_t(index2)]) : 0);
  }
  return result;
}

// Each character of separator splits on its own, so "a,b;c" with ",;" gives three parts. Empty
// parts are kept, including one after a trailing separator: "a,,b," gives "a", "", "b", "".
std::vector<std::string> GeneralUtils::SplitString(std::string_view s, std::string_view separator) {
  std::vector<std::string> parts;
  if (s.empty() || separator.empty()) return parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (separator.find(s[i]) != std::string_view::npos) {
      parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.emplace_back(s.substr(start));
  return parts;
}

std::vector<std::string> GeneralUtils::SplitString(std::string_view s, const std::vector<char>& separator) {
  return SplitString(s, std::string_view(separator.data(), separator.size()));
}

// Here each separator is a whole string. Where several match at one position the first in the list
// wins, not the longest: "a->b" with "-" before "->" gives "a" and ">b", so list longer separators
// first.
std::vector<std::string> GeneralUtils::SplitString(std::string_view s, const std::vector<std::string>& separator) {
  std::vector<std::string> parts;
  const bool anySeparator =
      std::any_of(separator.begin(), separator.end(), [](const std::string& sep) { return !sep.empty(); });
  if (s.empty() || !anySeparator) return parts;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t matched = 0;
    for (const auto& sep : separator) {
      // An empty separator would match everywhere with length 0 and, through the break, hide the
      // ones after it.
      if (!sep.empty() && s.substr(i, sep.size()) == sep) {
        matched = sep.size();
        break;
      }
    }
    if (matched == 0) {
      ++i;
      continue;
    }
    parts.emplace_back(s.substr(start, i - start));
    i += matched;
    start = i;
  }
  parts.emplace_back(s.substr(start));
  return parts;
}

bool GeneralUtils::IsStringEqual(std::string_view s1, std::string_view s2) {
  // Two empty texts do not count as equal. The length test also keeps the loop below within s2.
  if (s1.empty() || s2.empty() || s1.size() != s2.size()) return false;
  for (std::size_t i = 0; i < s1.size(); ++i) {
    if (Lower(s1[i]) != Lower(s2[i])) return false;
  }
  return true;
}

bool GeneralUtils::IsStartWith(std::string_view s1, std::string_view s2) {
  // An empty prefix is answered with false, unlike starts_with, which would accept it.
  if (s1.empty() || s2.empty()) return false;
  return s1.starts_with(s2);
}

std::string GeneralUtils::Trim(std::string_view s) { return std::string(TrimView(s)); }

// Both slash kinds count as separators on every platform. A path ending in a slash gives an empty
// name.
std::string GeneralUtils::GetFileName(std::string_view filePath) {
  if (filePath.empty()) return std::string(filePath);
  const std::string_view path = TrimView(filePath);
  const auto at = path.find_last_of("/\\");
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string GeneralUtils::GetDirectoryFromFileName(std::string_view filePath) {
  if (filePath.empty()) return std::string(filePath);
  const std::string_view path = TrimView(filePath);
  const auto at = path.find_last_of("/\\");
  if (at == std::string_view::npos) return "";
  // A file directly under the root keeps the slash: "/a" gives "/", while "dir/a" gives "dir".
  if (at == 0) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, at));
}

std::string GeneralUtils::RemoveFileNameExtension(std::string_view fileName) {
  if (fileName.empty()) return "";
  // Cuts at the first dot, not the last: "a.tar.gz" becomes "a" and ".x" becomes empty. With no
  // dot, npos takes the whole text. Pass a bare file name, as a dot in a folder name would cut
  // there.
  return std::string(fileName.substr(0, fileName.find('.')));
}

std::string GeneralUtils::Url2Name(std::string_view url) {
  // The query and fragment go first, since they may contain slashes and dots of their own:
  // "a/b.png?x=/c.d" must give "b".
  url = url.substr(0, url.find_first_of("?#"));
  return RemoveFileNameExtension(GetFileName(url));
}

std::vector<std::uint8_t> GeneralUtils::StringToUtf8Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::string GeneralUtils::Utf8BytesToString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// ---- paths and files ----

std::string GeneralUtils::WritablePath() { return engine::Application::PersistentDataPath().string() + "/"; }

std::string GeneralUtils::StreamingAssetsPath() { return engine::ContentRoot().string() + "/"; }

std::string GeneralUtils::AssetBundleRootName() { return "file:///" + WritablePath() + "AssetBundles/"; }

std::string GeneralUtils::GetWritableFilePath(std::string_view relativeName) {
  // A rejected name gives an empty path, so callers must check for it before using the result.
  if (!engine::IsSafeRelativeName(relativeName)) return "";
  return WritablePath() + std::string(relativeName);
}

void GeneralUtils::Write(const std::filesystem::path& fileName, std::string_view content, eFileMode mode) {
  std::error_code error;
  // Missing parent folders are created for every mode, even those that then fail because the file
  // itself is missing.
  if (fileName.has_parent_path() && !std::filesystem::exists(fileName.parent_path(), error)) {
    std::filesystem::create_directories(fileName.parent_path(), error);
    if (error) throw engine::EnvironmentError(FileError("Cannot create the folder of", fileName, error));
  }
  const bool exists = std::filesystem::exists(fileName, error);
  if (mode == eFileMode::CreateNew && exists) {
    throw engine::EnvironmentError(fmt::format("The file '{}' already exists", fileName.string()));
  }
  if ((mode == eFileMode::Open || mode == eFileMode::Truncate) && !exists) {
    throw engine::EnvironmentError(fmt::format("Could not find file '{}'", fileName.string()));
  }
  // Every mode but Append replaces the old content, Open included. Binary mode keeps line ends as
  // they are given.
  std::ofstream out(fileName, std::ios::binary | (mode == eFileMode::Append ? std::ios::app : std::ios::trunc));
  if (!out) throw engine::EnvironmentError(fmt::format("Cannot open '{}' for writing", fileName.string()));
  out.write(content.data(), std::streamsize(content.size()));
  // A line feed follows the content on each call, so appended texts land on separate lines and
  // ReadText returns it as well.
  out.put('\n');
  out.close();
  // Buffered data may reach the disk only at close, so a full disk can show up just here; the
  // check has to come after it.
  if (!out) throw engine::EnvironmentError(fmt::format("Cannot write '{}'", fileName.string()));
}

// Unlike Write, stores the bytes exactly, with no line feed, and does not create the parent
// folder.
void GeneralUtils::SaveBinary(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw engine::EnvironmentError(fmt::format("Cannot open '{}' for writing", path.string()));
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) throw engine::EnvironmentError(fmt::format("Cannot write '{}'", path.string()));
}

std::string GeneralUtils::ReadText(const std::filesystem::path& filePath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(filePath, error)) {
    throw engine::EnvironmentError(fmt::format("Could not find file '{}'", filePath.string()));
  }
  std::ifstream in(filePath, std::ios::binary);
  if (!in) throw engine::EnvironmentError(fmt::format("Cannot open '{}'", filePath.string()));
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw engine::EnvironmentError(fmt::format("Cannot read '{}'", filePath.string()));
  // The byte order mark picks the decoding and is itself removed; UTF-16 of either byte order is
  // converted to UTF-8. Without a mark the bytes are returned unchanged and not validated.
  const auto starts = [&](std::string_view prefix) { return std::string_view(bytes).starts_with(prefix); };
  if (starts("\xEF\xBB\xBF")) return bytes.substr(3);
  if (starts("\xFF\xFE")) return Utf16ToUtf8(std::string_view(bytes).substr(2), false);
  if (starts("\xFE\xFF")) return Utf16ToUtf8(std::string_view(bytes).substr(2), true);
  return bytes;
}

bool GeneralUtils::IsFileExisted(const std::filesystem::path& file) {
  if (file.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

void GeneralUtils::DeleteFile(const std::filesystem::path& file) {
  std::error_code error;
  // A file that does not exist is no error for remove, so deleting twice is allowed; only a real
  // failure throws.
  std::filesystem::remove(file, error);
  if (error) throw engine::EnvironmentError(FileError("Cannot delete", file, error));
}

void GeneralUtils::DeleteFiles(const std::filesystem::path& folder, std::string_view extension) {
  std::error_code error;
  // A missing folder means there is nothing to delete, not an error.
  if (!std::filesystem::is_directory(folder, error)) return;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    // extension is compared as a plain suffix of the file name, so it needs its dot to match a
    // real extension. When empty, every regular file directly in the folder is deleted; subfolders
    // are not entered.
    if (!extension.empty() && !entry.path().filename().string().ends_with(extension)) continue;
    DeleteFile(entry.path());
  }
  if (error) throw engine::EnvironmentError(FileError("Cannot list", folder, error));
}

void GeneralUtils::CreateDirectory(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw engine::EnvironmentError(FileError("Cannot create the folder", folder, error));
}

// ---- numbers ----

float GeneralUtils::Log2(float value) { return std::log2(value); }

// t is not clamped: from 0 to 10, a t of 1.5 gives 15.
float GeneralUtils::Linear(float a, float b, float t) { return a + (b - a) * t; }

// ---- seconds and days ----

std::int64_t GeneralUtils::GetTotalSeconds() {
  // Based on the wall clock, so the value can jump, even backwards, when the system time is
  // changed.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() - DATE_BASE).count();
}

std::int64_t GeneralUtils::GetTotalMilliSeconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() - DATE_BASE).count();
}

// Shifting by the zone before dividing puts the day boundary at midnight of TIME_ZONE instead of
// the base's own zone.
std::int64_t GeneralUtils::GetDay(std::int64_t seconds) { return FloorDiv(seconds + TIME_ZONE * 3600, 86400); }

bool GeneralUtils::IsTheSameDay(std::int64_t seconds1, std::int64_t seconds2) {
  return GetDay(seconds1) == GetDay(seconds2);
}

std::int64_t GeneralUtils::GetDayStartSecondsFromCurrentSeconds(std::int64_t seconds) {
  // Undoes the shift made in GetDay, so the result is on the same scale as seconds and can be
  // compared with it directly.
  return GetDay(seconds) * 86400 - TIME_ZONE * 3600;
}

std::int64_t GeneralUtils::GetNextDayStartSecondsFromCurrentSeconds(std::int64_t seconds) {
  return GetDayStartSecondsFromCurrentSeconds(seconds) + 86400;
}

std::string GeneralUtils::Sec2Hour24Format(std::int64_t seconds) {
  // Negative durations show as zero. Hours are not wrapped at 24: 90061 gives "25:01:01".
  seconds = std::max<std::int64_t>(0, seconds);
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::string GeneralUtils::MinutesSecondsFromSeconds(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(0, seconds);
  // Minutes run past 59, as there is no hour field: 3725 gives "62:05".
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

}  // namespace TamberGameFramework
