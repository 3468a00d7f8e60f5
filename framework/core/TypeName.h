// A class's full name with its namespace, dotted: "TamberGameFramework.PoolManager".
#pragma once

#include <string>
#include <typeinfo>

namespace TamberGameFramework {

std::string DemangledTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return DemangledTypeName(typeid(T));
}

}  // namespace TamberGameFramework
