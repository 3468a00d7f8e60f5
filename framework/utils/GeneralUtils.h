// General helpers of the framework, shared by every part:
//   - assertions with which every part checks its input;
//   - tagged log messages, the current time and stack;
//   - safe callback invocation, disposal and creation;
//   - text conversions, including the 32-bit string hash behind ToInt;
//   - paths and files;
//   - the shuffle over the engine's shared random generator;
//   - seconds and days.
// Texts are UTF-8. Conversions never throw: bad text gives 0, false or the
// default. File operations throw engine::EnvironmentError with the system's reason.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/WeakRef.h"
#include "framework/core/Base.h"

namespace TamberGameFramework {

namespace detail {
template <class T>
struct IsNullable : std::is_pointer<T> {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<engine::WeakRef<T>> : std::true_type {};
template <class T>
struct IsNullable<std::function<T>> : std::true_type {};

template <class T>
concept Clearable = requires(T& t) {
  t.clear();
};
}  // namespace detail

// How Write opens its file. Every mode but Append replaces what the file held.
enum class eFileMode { CreateNew, Create, Open, OpenOrCreate, Truncate, Append };

class GeneralUtils {
 public:
  // The fixed zone offset (hours) of the day operations.
  static constexpr int TIME_ZONE = 8;
  // The origin of the second counters: 1970-01-01 00:00:00.
  static constexpr std::chrono::sys_seconds DATE_BASE{};

  // ---- checks ----

  // When expression is false: logs "#" + msg as information and throws msg.
  static void Assert(bool expression, const std::string& msg);
  static void Assert(bool expression) { Assert(expression, ""); }

  // Answers t when it is set; throws msg (logging nothing) when it is null,
  // and throws for a type that cannot be null at all.
  template <class T>
  static T Assert(T t, const std::string& msg = " The object is Null.") {
    if constexpr (!detail::IsNullable<T>::value) {
      throw engine::Exception("The target type of Assertion should not be a value type.");
    } else {
      if (!t) throw engine::Exception(msg);
      return t;
    }
  }

  // obj as a T, or null when it is not one; throws for a null obj.
  template <class T, class U>
  static T* Cast(U* obj) {
    Assert(obj, "#GeneralUtils::Cast<T>, parameter is not valid!");
    return dynamic_cast<T*>(obj);
  }

  // ---- logging ----

  // "<LT>" + tag + "</LT>" + " " + msg.
  static std::string TaggedLog(std::string_view tag, std::string_view msg);
  // TaggedLog(tag, msg) with "{0}", "{1}", ... of msg replaced by values; when
  // that fails, logs "Debug Log Format Error: " + reason and answers it unformatted.
  template <class... Args>
  static std::string TaggedLogFormat(std::string_view tag, std::string_view msg, const Args&... values) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    (store.push_back(values), ...);
    return FormatOrLog(TaggedLog(tag, msg), store);
  }
  // text with its placeholders replaced from store; on a format error, logs
  // "Debug Log Format Error: " + reason and answers text.
  static std::string FormatOrLog(const std::string& text,
                                 const fmt::dynamic_format_arg_store<fmt::format_context>& store);
  // The calling thread's stack, innermost frame first.
  static std::string GetStackTrace();
  // Local time "yyyy-MM-dd HH:mm:ss".
  static std::string GetNowTime();
  // Local time in a strftime format.
  static std::string GetNowTime(const char* strftimeFormat);

  // ---- callbacks, disposal, creation ----

  // Calls func with args when it is set.
  template <class F, class... A>
  static void Invoke(const F& func, A&&... args) {
    if (func) func(std::forward<A>(args)...);
  }
  // Calls *func with args when it is set; with once, clears it after the call.
  template <class Sig, class... A>
  static void Invoke(std::function<Sig>* func, bool once, A&&... args) {
    if (!func || !*func) return;
    if (once) {
      auto call = std::exchange(*func, nullptr);
      call(std::forward<A>(args)...);
    } else {
      (*func)(std::forward<A>(args)...);
    }
  }

  // Nothing for an empty reference. A list or map is cleared; a disposable
  // framework object is disposed; then the reference is emptied. Other owners
  // of a shared list see it cleared.
  template <class T>
  static void Destroy(std::shared_ptr<T>& obj) {
    if (!obj) return;
    Release(*obj);
    obj.reset();
  }
  template <class T>
  static void Destroy(std::unique_ptr<T>& obj) {
    if (!obj) return;
    Release(*obj);
    obj.reset();
  }

  // A new list with the first occurrence of every element, in order.
  template <class T>
  static std::vector<T> RemoveDuplicatedObject(const std::vector<T>& list) {
    std::vector<T> result;
    for (const T& item : list) {
      bool seen = false;
      for (const T& kept : result) {
        if (kept == item) {
          seen = true;
          break;
        }
      }
      if (!seen) result.push_back(item);
    }
    return result;
  }
  static std::vector<std::string> RemoveDuplicatedString(const std::vector<std::string>& stringList);

  // A new T made with args.
  template <class T, class... A>
  static std::unique_ptr<T> Create(A&&... args) {
    return std::make_unique<T>(std::forward<A>(args)...);
  }

  // ---- texts ----

  // The framework's 32-bit string hash (the name hash of events and states).
  static std::int32_t StringHash(std::string_view s);
  // 0 for an empty text; a decimal integer in the 32-bit range (optionally
  // signed, white space around allowed) is its value; any other text its hash.
  static int ToInt(std::string_view s);
  // 0 for an empty text or one that is not a number.
  static float ToFloat(std::string_view s);
  static double ToDouble(std::string_view s);
  // defaultValue for an empty text. Otherwise, lower-cased: with defaultValue
  // true, true unless "false", "no" or "0"; with false, true only for "true",
  // "yes" or "1".
  static bool ToBool(std::string_view s, bool defaultValue);
  // Unsigned conversions: 0 for bad or out-of-range text.
  static std::uint32_t ToUint(std::string_view s);
  static std::uint16_t ToUshort(std::string_view s);
  static std::uint8_t ToByte(std::string_view s);
  static bool IsNumeric(std::string_view s);
  // Keeps the ASCII digits of s.
  static std::string FilterNonNumeric(std::string_view s);

  // s split at any character of seperator (empty parts kept), each part converted.
  static std::vector<int> ToIntArray(std::string_view s, std::string_view seperator);
  static std::vector<float> ToFloatArray(std::string_view s, std::string_view seperator);
  static std::vector<std::string> ToStringArray(std::string_view s, std::string_view seperator);
  // s split at separator1; element index2 of each part split at separator2,
  // through ToInt (0 when the part has fewer elements).
  static std::vector<int> ToIntArrayFrom2DimensionsArray(std::string_view s, std::string_view separator1,
                                                         std::string_view separator2, int index2);
  // s split at any character of separator, empty parts kept; an empty s or
  // separator gives an empty list.
  static std::vector<std::string> SplitString(std::string_view s, std::string_view separator);
  static std::vector<std::string> SplitString(std::string_view s, const std::vector<char>& separator);
  // s split at any of the separator texts (empty ones ignored), the earliest
  // and then longest match first.
  static std::vector<std::string> SplitString(std::string_view s, const std::vector<std::string>& separator);

  // False when either text is empty; otherwise equality ignoring ASCII case.
  static bool IsStringEqual(std::string_view s1, std::string_view s2);
  // False when either text is empty; otherwise whether s1 starts with s2.
  static bool IsStartWith(std::string_view s1, std::string_view s2);
  static std::string Trim(std::string_view s);

  // The part after the last '/' or '\' of the trimmed path; an empty path as it is.
  static std::string GetFileName(std::string_view filePath);
  // The part before the last '/' or '\' of the trimmed path ("" when none).
  static std::string GetDirectoryFromFileName(std::string_view filePath);
  // The part before the first "." ("" for an empty name).
  static std::string RemoveFileNameExtension(std::string_view fileName);
  // The file name of a URL or path without query, fragment and extension.
  static std::string Url2Name(std::string_view url);

  static std::vector<std::uint8_t> StringToUtf8Bytes(std::string_view s);
  static std::string Utf8BytesToString(const std::vector<std::uint8_t>& bytes);

  // ---- paths and files ----

  // The persistent data folder followed by "/".
  static std::string WritablePath();
  // The content folder followed by "/".
  static std::string StreamingAssetsPath();
  // "file:///" + WritablePath() + "AssetBundles/".
  static std::string AssetBundleRootName();
  // WritablePath() + relativeName, or "" when relativeName could leave the
  // data folder (absolute, "..", empty parts).
  static std::string GetWritableFilePath(std::string_view relativeName);

  // Creates the file's folder when missing, then writes content and "\n" as
  // UTF-8 without a byte-order mark. Throws engine::Exception on failure.
  static void Write(const std::filesystem::path& fileName, std::string_view content,
                    eFileMode mode = eFileMode::OpenOrCreate);
  // Creates or overwrites the file with bytes. Throws on failure.
  static void SaveBinary(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
  // The whole text of an existing file as UTF-8; a UTF-8 or UTF-16 byte-order
  // mark is honoured. Throws engine::Exception when it cannot be read.
  static std::string ReadText(const std::filesystem::path& filePath);
  static bool IsFileExisted(const std::filesystem::path& file);
  // Removes a file when it exists; throws when it exists and cannot be removed.
  static void DeleteFile(const std::filesystem::path& file);
  // Removes the files (not folders) directly in folder whose names end in extension ("" for all).
  static void DeleteFiles(const std::filesystem::path& folder, std::string_view extension = "");
  static void CreateDirectory(const std::filesystem::path& folder);

  // ---- random ----

  // The list's elements in a random order (see GeneralExtensions::Shuffle); none for a missing list.
  template <class T>
  static std::optional<std::vector<T>> Shuffle(std::vector<T>* val);

  // ---- numbers ----

  static float Log2(float value);
  // a + (b - a) * t, t unclamped.
  static float Linear(float a, float b, float t);
  static bool IsInRange(int value, int min, int max) { return value >= min && value <= max; }

  // ---- seconds and days (days counted in the fixed zone TIME_ZONE) ----

  // Seconds since DATE_BASE.
  static std::int64_t GetTotalSeconds();
  static std::int64_t GetTotalMilliSeconds();
  static std::int64_t GetDay(std::int64_t seconds);
  static bool IsTheSameDay(std::int64_t seconds1, std::int64_t seconds2);
  static std::int64_t GetDayStartSecondsFromCurrentSeconds(std::int64_t seconds);
  static std::int64_t GetNextDayStartSecondsFromCurrentSeconds(std::int64_t seconds);
  // "HH:mm:ss" of a count of seconds (hours past 24 kept).
  static std::string Sec2Hour24Format(std::int64_t seconds);
  // "mm:ss" of a count of seconds.
  static std::string MinutesSecondsFromSeconds(std::int64_t seconds);

 private:
  template <class T>
  static void Release(T& obj) {
    if constexpr (std::is_base_of_v<Base, T>) {
      obj.Dispose();
    } else if constexpr (detail::Clearable<T>) {
      obj.clear();
    }
  }
};

}  // namespace TamberGameFramework

#include "framework/utils/GeneralExtensions.h"

namespace TamberGameFramework {

template <class T>
std::optional<std::vector<T>> GeneralUtils::Shuffle(std::vector<T>* val) {
  if (!val) return std::nullopt;
  return GeneralExtensions::Shuffle(*val);
}

}  // namespace TamberGameFramework
