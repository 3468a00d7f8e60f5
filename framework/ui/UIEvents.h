// The view manager's events. Senders take them from the pool and fill the
// payload (close and close-all requests are made new); the bus hands them back
// after delivery, when OnRecycle drops every reference they carried.
#pragma once

#include <memory>

#include "engine/core/WeakRef.h"
#include "framework/core/BaseEvent.h"
#include "framework/ui/UIViewFactory.h"

namespace TamberGameFramework {

// Defines the messages that drive the view manager and those that report what it did. Show,
// toggle, hide, close, pop, close-all and block requests are subscribed to by the manager; toggled
// and popped reports come from it after the new view is shown, while popup announcements pass from
// view to view. Event names are the subscription keys, and OnRecycle must return every payload
// field to its default, or a reused event would carry old data.
class UIView;

class UIEvents {
 public:
  // RecordCurrent makes the shown view the main screen, the one a later toggle or pop replaces.
  class UIManagerShowViewEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.ShowView";
    UIManagerShowViewEvent() : BaseEvent(EVENT_NAME) {}
    std::shared_ptr<UIViewFactory> ViewFactory;
    bool RecordCurrent = false;
    void OnRecycle() override {
      ViewFactory.reset();
      RecordCurrent = false;
    }
  };

  class UIManagerToggleViewEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.ToggleView";
    UIManagerToggleViewEvent() : BaseEvent(EVENT_NAME) {}
    std::shared_ptr<UIViewFactory> ViewFactory;
    void OnRecycle() override { ViewFactory.reset(); }
  };

  // The target must still be alive on delivery: the manager asserts it, whereas a close request
  // for a dead view is ignored.
  class UIManagerHideViewEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.HideView";
    UIManagerHideViewEvent() : BaseEvent(EVENT_NAME) {}
    engine::WeakRef<UIView> HideTarget;
    void OnRecycle() override { HideTarget.Reset(); }
  };

  class UIManagerCloseViewEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.CloseView";
    UIManagerCloseViewEvent() : BaseEvent(EVENT_NAME) {}
    engine::WeakRef<UIView> CloseTarget;
    void OnRecycle() override { CloseTarget.Reset(); }
  };

  class UIManagerPopViewEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.PopView";
    UIManagerPopViewEvent() : BaseEvent(EVENT_NAME) {}
  };

  class UIManagerCloseAllViewEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.CloseAllView";
    UIManagerCloseAllViewEvent() : BaseEvent(EVENT_NAME) {}
  };

  // A plain on/off state, not a count: one request with false lifts the block however many set it.
  class UIManagerBlockEventsEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.BlockEvents";
    UIManagerBlockEventsEvent() : BaseEvent(EVENT_NAME) {}
    bool Block = false;
    void OnRecycle() override { Block = false; }
  };

  // IsOpen is true when a popup view is shown and false when it is hidden or closed.
  class UIManagerPopupViewEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.PopUpView";
    UIManagerPopupViewEvent() : BaseEvent(EVENT_NAME) {}
    bool IsOpen = false;
    float Duration = 0.0f;
    void OnRecycle() override {
      IsOpen = false;
      Duration = 0.0f;
    }
  };

  // PreviousFactory is null when there was no main screen before the toggle.
  class UIManagerViewToggledEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.ViewToggled";
    UIManagerViewToggledEvent() : BaseEvent(EVENT_NAME) {}
    std::shared_ptr<UIViewFactory> PreviousFactory;
    std::shared_ptr<UIViewFactory> TargetFactory;
    void OnRecycle() override {
      PreviousFactory.reset();
      TargetFactory.reset();
    }
  };

  // NextFactory is the one taken off the stack. A pop with an empty stack sends no such event.
  class UIManagerViewPoppedEvent : public BaseEvent {
   public:
    static constexpr const char* EVENT_NAME = "UIManager.ViewPopped";
    UIManagerViewPoppedEvent() : BaseEvent(EVENT_NAME) {}
    std::shared_ptr<UIViewFactory> PreviousFactory;
    std::shared_ptr<UIViewFactory> NextFactory;
    void OnRecycle() override {
      PreviousFactory.reset();
      NextFactory.reset();
    }
  };
};

}  // namespace TamberGameFramework
