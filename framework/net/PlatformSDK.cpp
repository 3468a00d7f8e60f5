/*
 * Logs the calls to Init and Register of the default account service.
 */
#include "framework/net/PlatformSDK.h"

#include "engine/core/Log.h"

namespace TamberGameFramework {

void DefaultSDK::Init() { engine::Debug::Log("#DefaultSDK::Init, select default sdk..."); }

void DefaultSDK::Register(const Data& data) {
  const auto account = data.find("Account");
  // Only the account is logged, empty if the table has none.
  engine::Debug::Log("#DefaultSDK::Register, account: " + (account == data.end() ? std::string() : account->second));
}

}  // namespace TamberGameFramework
