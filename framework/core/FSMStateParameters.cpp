/*
 * Stores and reads the values handed to a state, keyed by string; Set overwrites, while Add treats
 * an existing key as an error.
 */
#include "framework/core/FSMStateParameters.h"

#include "engine/core/Exception.h"

namespace TamberGameFramework {

std::any FSMStateParameters::Get(const std::string& key) const {
  const auto it = hash.find(key);
  return it == hash.end() ? std::any() : it->second;
}

void FSMStateParameters::Set(const std::string& key, std::any value) { hash[key] = std::move(value); }

void FSMStateParameters::Add(const std::string& key, std::any value) {
  // emplace leaves an existing entry untouched and reports false, so the old value survives the
  // throw.
  if (!hash.emplace(key, std::move(value)).second) {
    throw engine::Exception("Item has already been added. Key in dictionary: '" + key + "'");
  }
}

}  // namespace TamberGameFramework
