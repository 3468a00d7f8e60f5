// UI elements that are also event sources: a package component or button
// whose class carries its own event receiver, made with the element and
// destroyed (ending its subscriptions) before the element's own disposal.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIComponent.h"
#include "framework/core/EventReceiver.h"

namespace TamberGameFramework {

template <class Base>
class UIWidgetEventSource : public Base {
 public:
  UIWidgetEventSource() : receiver(std::make_unique<EventReceiver>()) {}

  void Dispose() override {
    if (receiver) receiver->Dispose();
    receiver.reset();
    Base::Dispose();
  }

 protected:
  void SendEvent(std::unique_ptr<BaseEvent> evt) {
    if (receiver) receiver->SendEvent(std::move(evt));
  }
  void PushEvent(std::unique_ptr<BaseEvent> evt) {
    if (receiver) receiver->PushEvent(std::move(evt));
  }
  void PopEvent() {
    if (receiver) receiver->PopEvent();
  }
  void PopAllEvents() {
    if (receiver) receiver->PopAllEvents();
  }
  void SubscribeToEvent(std::string_view evtName, EventCallback callback) {
    if (receiver) receiver->SubscribeToEvent(evtName, std::move(callback));
  }
  void UnsubscribeFromEvent(std::string_view evtName) {
    if (receiver) receiver->UnsubscribeFromEvent(evtName);
  }
  void UnsubscribeFromAllEvents() {
    if (receiver) receiver->UnsubscribeFromAllEvents();
  }

  std::unique_ptr<EventReceiver> receiver;
};

class UIWidgetComponentExtension : public UIWidgetEventSource<engine::ui::UIComponent> {};

}  // namespace TamberGameFramework
