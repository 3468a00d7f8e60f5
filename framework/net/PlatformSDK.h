// An account service of the platform: sign-in, guest sign-in, registration.
// The data are key-value tables. The default one only reports what it is asked.
#pragma once

#include <map>
#include <string>

#include "framework/core/EventReceiver.h"

namespace TamberGameFramework {

class PlatformSDK : public EventReceiver {
 public:
  using Data = std::map<std::string, std::string>;
  virtual void Init() = 0;
  virtual void Login(const Data& data) = 0;
  virtual void Logout() = 0;
  virtual void GuestLogin(const Data& data) = 0;
  virtual void Register(const Data& data) = 0;
};

class DefaultSDK final : public PlatformSDK {
 public:
  void Init() override;
  void Login(const Data&) override {}
  void Logout() override {}
  void GuestLogin(const Data&) override {}
  void Register(const Data& data) override;
};

// Which account service the application uses, by name.
struct PlatformSDKSettings {
  std::string ActiveSDKName;
};

}  // namespace TamberGameFramework
