// A system whose messages go to the message server through the network
// manager, their bodies written as JSON. Offline answers come half a second
// after the request by default.
#pragma once

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/core/AppManager.h"
#include "framework/core/EventManager.h"
#include "framework/core/PoolManager.h"
#include "framework/core/TypeName.h"
#include "framework/net/BaseSystem.h"
#include "framework/net/NetworkEvents.h"
#include "framework/net/NetworkManager.h"

namespace TamberGameFramework {

// Turns a JSON message into a queued HTTP request and brings the answer back as a NetworkResponse.
// A derived class passes itself as T, which only supplies the class name. DoHttpRequest announces
// and serialises the message, DoProtocolRequestImpl hands it to the network manager, and
// HandleProtocolResponse announces the answer before the base class dispatches it.
template <class T>
class HttpBaseSystem : public BaseSystem {
 public:
  BaseSystem* Init() override {
    BaseSystem::Init();
    offlineDelayTime = 0.5f;
    return this;
  }

  // isModal travels only in the event and never reaches the server. The body is the compact JSON
  // text, so an object with id 7 becomes the 8 bytes {"id":7}. Strings in msgObject must be valid
  // UTF-8, because dump throws otherwise.
  void DoHttpRequest(int msgId, const nlohmann::json& msgObject, bool isModal = false) {
    engine::Debug::Log(fmt::format("#DoHttpRequest>>>>>MsgID: {}", msgId));
    auto evt = PoolManager::SpawnOrCreate<HttpRequestEvent>();
    evt->IsModal = isModal;
    EventManager::Get()->SendEvent(std::move(evt));
    DoProtocolRequest(msgId, std::make_unique<StringByteProvider>(msgObject.dump()));
  }

  void DoProtocolRequestImpl(int msgId, IByteProvider& provider) override {
    NetworkManager* manager = NetworkManager::Get();
    // Without a manager the message is dropped and no response follows.
    if (!manager) return;
    const std::string code = AppManager::IsNull() ? std::string() : AppManager::Get()->AuthorizationCode;
    auto callback = OwnResponseCallback();
    manager->Request(msgId, provider.GetBytes(), code,
                     [callback](std::unique_ptr<HttpResponse> response) { callback(std::move(response)); });
  }

  void HandleProtocolResponse(std::unique_ptr<NetworkResponse> response) override {
    if (!response) return;
    // The id is read here because the response is moved away below.
    engine::Debug::Log(fmt::format("#HandleHttpResponse>>>>>MsgID: {}", response->MsgId));
    EventManager::Get()->SendEvent(std::make_unique<HttpResponseEvent>());
    BaseSystem::HandleProtocolResponse(std::move(response));
  }

 protected:
  std::string SystemName() const override { return TypeName<T>(); }
};

}  // namespace TamberGameFramework
