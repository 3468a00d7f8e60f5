// A package button that is also an event source (see UIWidgetComponentExtension).
#pragma once

#include "framework/ui/UIWidgetComponentExtension.h"

namespace TamberGameFramework {

class UIWidgetButtonExtension : public UIWidgetEventSource<engine::ui::UIButton> {};

}  // namespace TamberGameFramework
