// General helpers of the framework. This file holds the assertions with which
// every part checks its input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Exception.h"
#include "engine/core/WeakRef.h"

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
}  // namespace detail

class GeneralUtils {
 public:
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
};

}  // namespace TamberGameFramework
