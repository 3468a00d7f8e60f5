// The base of every game mediator over the UI toolkit.
#pragma once

#include "framework/ui/UIViewMediator.h"

namespace TamberGameFramework {

class UIWidgetMediator : public UIViewMediator {
 protected:
  virtual void OnPopState() {}
};

}  // namespace TamberGameFramework
