// A subsystem the application manager keeps in its registry: created and
// initialised, started, and shut down. It sends messages (an id and a body)
// and hands each response to the handler of its message id, or, for a
// non-zero error code, to the handler of that code. Run offline, locally
// registered handlers answer instead, optionally after a delay.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/core/EventReceiver.h"
#include "framework/net/IByteProvider.h"
#include "framework/net/NetworkResponse.h"

namespace TamberGameFramework {

class BaseSystem : public EventReceiver {
 public:
  using ResponseCallback = std::function<void(std::unique_ptr<NetworkResponse>)>;
  using MsgHandler = std::function<void(NetworkResponse&)>;
  using OfflineMsgHandler = std::function<void(std::istream& body, const ResponseCallback& callback)>;

  BaseSystem();
  ~BaseSystem() override;

  virtual void RegisterCommandHandlers() {}
  virtual void RegisterMsgHandlers();
  virtual void RegisterOfflineHandlers();
  virtual BaseSystem* Init();
  virtual void ProcessRequestedEvents();
  virtual void DoProtocolRequest(int msgId, std::unique_ptr<IByteProvider> byteProvider);
  virtual void DoProtocolRequestImpl(int msgId, IByteProvider& provider);
  virtual void HandleProtocolResponse(std::unique_ptr<NetworkResponse> response);
  virtual void Start() {}
  virtual void Shutdown() {}
  virtual void ParseFromLogin(const nlohmann::json& /*login*/) {}

  bool IsFlagDirty(int flag) const { return (dirtyFlags >> (std::uint32_t(flag) & 31u)) & 1u; }
  void MarkFlagDirty(int flag, bool dirty) {
    const std::uint32_t bit = 1u << (std::uint32_t(flag) & 31u);
    dirtyFlags = dirty ? (dirtyFlags | bit) : (dirtyFlags & ~bit);
  }
  void ClearDirtyFlags() { dirtyFlags = 0; }

  bool DoOffline() const { return doOffline; }
  void SetDoOffline(bool value) { doOffline = value; }
  float OfflineDelayTime() const { return offlineDelayTime; }
  void SetOfflineDelayTime(float value) { offlineDelayTime = value; }

  void RegisterMsgHandler(int msgId, MsgHandler handler) { registeredMsgHandlers[msgId] = std::move(handler); }
  void RegisterErrorHandler(std::int32_t code, MsgHandler handler) { registeredErrorHandlers[code] = std::move(handler); }
  void RegisterOfflineMsgHandler(int msgId, OfflineMsgHandler handler) {
    registeredOfflineMsgHandlers[msgId] = std::move(handler);
  }

 protected:
  // The class name in messages; a system names its own class.
  virtual std::string SystemName() const;
  ResponseCallback OwnResponseCallback();

  std::map<int, MsgHandler> registeredMsgHandlers;
  std::map<int, OfflineMsgHandler> registeredOfflineMsgHandlers;
  std::map<std::int32_t, MsgHandler> registeredErrorHandlers;
  std::uint32_t dirtyFlags = 0;
  bool doOffline = false;
  float offlineDelayTime = 0.0f;

 private:
  void AnswerOffline(int msgId, IByteProvider& provider);
  // Expires with the system, so a late answer never reaches a deleted one.
  std::shared_ptr<BaseSystem*> life;
};

}  // namespace TamberGameFramework
