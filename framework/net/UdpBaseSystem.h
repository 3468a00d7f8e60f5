// A system for a datagram server: it keeps the server's address; requests,
// long-connection requests and connecting do nothing yet.
#pragma once

#include <string>

#include "framework/core/TypeName.h"
#include "framework/net/BaseSystem.h"

namespace TamberGameFramework {

template <class T>
class UdpBaseSystem : public BaseSystem {
 public:
  void SetIPPort(std::string value, int portNumber) {
    ip = std::move(value);
    port = portNumber;
  }
  const std::string& IP() const { return ip; }
  int Port() const { return port; }

  void DoProtocolRequestImpl(int, IByteProvider&) override {}
  void DoLongConnectionRequest(int, IByteProvider&) {}
  void Connect() {}

 protected:
  std::string SystemName() const override { return TypeName<T>(); }
  std::string ip;
  int port = 0;
};

}  // namespace TamberGameFramework
