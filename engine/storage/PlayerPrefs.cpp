// Interim store: values in memory for the run. The SQLite store replaces it.
#include "engine/storage/PlayerPrefs.h"

#include <map>
#include <variant>

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
std::map<std::string, Value>& Values() {
  static std::map<std::string, Value> values;
  return values;
}
template <class T>
T Read(const std::string& key, const T& fallback) {
  const auto it = Values().find(key);
  if (it == Values().end()) return fallback;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return fallback;
}
}  // namespace

void PlayerPrefs::Open(const std::filesystem::path&) {}
void PlayerPrefs::Close() { Values().clear(); }
bool PlayerPrefs::HasKey(const std::string& key) { return Values().contains(key); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Read(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Read(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Read(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Values()[key] = value; }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Values()[key] = value; }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }
void PlayerPrefs::DeleteKey(const std::string& key) { Values().erase(key); }
void PlayerPrefs::DeleteAll() { Values().clear(); }
void PlayerPrefs::Save() {}

}  // namespace engine
