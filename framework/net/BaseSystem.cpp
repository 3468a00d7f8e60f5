/*
 * Routes a system's network requests and responses by message id. A request goes either to the
 * subclass's transport or, in offline mode, to a registered local handler, at once or after a
 * delay through the timer. Responses come back through HandleProtocolResponse, which picks a
 * handler by error code or message id and disposes the response afterwards. Callbacks that may
 * outlive the system hold only a weak reference to its life token.
 */
#include "framework/net/BaseSystem.h"

#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/AppManager.h"
#include "framework/core/EventManager.h"
#include "framework/core/PoolManager.h"
#include "framework/core/TimeEventManager.h"
#include "framework/core/TypeName.h"
#include "framework/net/NetworkEvents.h"

namespace TamberGameFramework {

// The token is owned by the system alone, so weak references to it expire when the system is
// destroyed.
BaseSystem::BaseSystem() : life(std::make_shared<BaseSystem*>(this)) {}

BaseSystem::~BaseSystem() = default;

std::string BaseSystem::SystemName() const { return DemangledTypeName(typeid(*this)); }

void BaseSystem::RegisterMsgHandlers() {
  registeredMsgHandlers.clear();
  registeredErrorHandlers.clear();
}

void BaseSystem::RegisterOfflineHandlers() { registeredOfflineMsgHandlers.clear(); }

BaseSystem* BaseSystem::Init() {
  // Read only here, so a later change of RunOffline takes effect at the next Init.
  doOffline = !AppManager::IsNull() && AppManager::Get()->RunOffline;
  RegisterCommandHandlers();
  RegisterMsgHandlers();
  RegisterOfflineHandlers();
  return this;
}

void BaseSystem::ProcessRequestedEvents() { engine::Debug::LogWarning("#处理请求DirtyFlags后需要主动清除的Flag"); }

BaseSystem::ResponseCallback BaseSystem::OwnResponseCallback() {
  std::weak_ptr<BaseSystem*> alive = life;
  return [alive](std::unique_ptr<NetworkResponse> response) {
    if (auto system = alive.lock()) (*system)->HandleProtocolResponse(std::move(response));
  };
}

void BaseSystem::AnswerOffline(int msgId, IByteProvider& provider) {
  const auto bytes = provider.GetBytes();
  auto stream = std::make_unique<std::istringstream>(std::string(bytes.begin(), bytes.end()),
                                                     std::ios::in | std::ios::binary);
  // The bytes have been copied into the stream by now, so the provider can be dismissed before the
  // handler runs.
  provider.Dismiss();
  const auto handler = registeredOfflineMsgHandlers.find(msgId);
  if (handler != registeredOfflineMsgHandlers.end()) handler->second(*stream, OwnResponseCallback());
}

void BaseSystem::DoProtocolRequest(int msgId, std::unique_ptr<IByteProvider> byteProvider) {
  if (!byteProvider) byteProvider = std::make_unique<PureByteProvider>();
  // A message without an offline handler takes the normal request path even in offline mode.
  if (doOffline && registeredOfflineMsgHandlers.count(msgId)) {
    // With no delay, or no timer to be had, the answer is given inside this call.
    TimeEventManager* timer = offlineDelayTime > 0.0f ? TimeEventManager::Get() : nullptr;
    if (!timer) {
      AnswerOffline(msgId, *byteProvider);
      return;
    }
    // std::function needs a copyable callable, so the provider's ownership becomes shared for the
    // capture.
    std::shared_ptr<IByteProvider> provider = std::move(byteProvider);
    std::weak_ptr<BaseSystem*> alive = life;
    auto evt = PoolManager::SpawnOrCreate<TimeEvent>();
    // The event may be a recycled one, so its timing is set in full; a loop count of 0 makes it
    // fire once.
    evt->SetTotal(offlineDelayTime);
    evt->SetNow(0.0f);
    evt->SetOverage(offlineDelayTime);
    evt->SetLoopCount(0);
    evt->callback = [alive, msgId, provider](const std::any&) {
      if (auto system = alive.lock()) (*system)->AnswerOffline(msgId, *provider);
    };
    // Goes into the real-time list by default, so the time scale does not stretch the delay.
    timer->RegisterTimeEvent(std::move(evt));
    return;
  }
  DoProtocolRequestImpl(msgId, *byteProvider);
  // The provider ends with this call, so an implementation that sends later must take its bytes
  // before returning.
  byteProvider->Dismiss();
}

void BaseSystem::DoProtocolRequestImpl(int, IByteProvider&) {
  engine::Debug::LogError(
      fmt::format("#BaseSystem::DoProtocolRequestImpl, system: {} does not implement this function", SystemName()));
}

void BaseSystem::HandleProtocolResponse(std::unique_ptr<NetworkResponse> response) {
  if (!response) return;
  const MsgHandler* handler = nullptr;
  if (response->ErrorCode != 0) {
    const auto found = registeredErrorHandlers.find(response->ErrorCode);
    // An error code without its own handler is broadcast as an event instead, and no message
    // handler runs.
    if (found == registeredErrorHandlers.end()) {
      auto evt = PoolManager::SpawnOrCreate<HttpErrorEvent>();
      evt->ErrorCode = response->ErrorCode;
      EventManager::Get()->SendEvent(std::move(evt));
      response->Dispose();
      return;
    }
    handler = &found->second;
  } else {
    const auto found = registeredMsgHandlers.find(response->MsgId);
    if (found != registeredMsgHandlers.end()) handler = &found->second;
  }
  // Catches both a missing entry and one registered with an empty function, which would throw when
  // called.
  if (!handler || !*handler) {
    engine::Debug::LogError(
        fmt::format("BaseSystem::HandleProtocolResponse, msg handler: {} is not registered!", response->MsgId));
    response->Dispose();
    return;
  }
  // The handler may register others, which would move the one being called.
  const MsgHandler call = *handler;
  // The handler only borrows the response, which is disposed right after, so it must copy what it
  // wants to keep.
  call(*response);
  response->Dispose();
}

}  // namespace TamberGameFramework
