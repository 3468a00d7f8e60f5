#include "framework/utils/GeneralUtils.h"

#include "engine/core/Log.h"

namespace TamberGameFramework {

void GeneralUtils::Assert(bool expression, const std::string& msg) {
  if (expression) return;
  engine::Debug::Log("#" + msg);
  throw engine::Exception(msg);
}

}  // namespace TamberGameFramework
