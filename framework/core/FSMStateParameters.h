// The key-value bag passed to a state when it is entered or resumed. Taken
// from the pool, it is emptied every time it is handed out.
#pragma once

#include <any>
#include <map>
#include <string>

#include "framework/core/PoolableClass.h"

namespace TamberGameFramework {

class FSMStateParameters : public PoolableClass {
 public:
  // The value under key; an empty value for a missing key.
  std::any Get(const std::string& key) const;
  // The value as a T, or null when the key is missing or holds another type.
  template <class T>
  const T* GetAs(const std::string& key) const {
    const auto it = hash.find(key);
    return it == hash.end() ? nullptr : std::any_cast<T>(&it->second);
  }
  // Adds or replaces.
  void Set(const std::string& key, std::any value);
  // Adds; throws engine::Exception when the key exists.
  void Add(const std::string& key, std::any value);
  bool Contains(const std::string& key) const { return hash.contains(key); }
  std::size_t Count() const { return hash.size(); }

  void OnReuse() override { hash.clear(); }

 private:
  std::map<std::string, std::any> hash;
};

}  // namespace TamberGameFramework
