// The customize popup: a colour grid per tab (the player's side, the
// enemies), a pending choice per tab, applied on OK and discarded on close.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/ui/UiTypes.h"
#include "framework/ui/UIWidgetMediator.h"
#include "game/ui/AllInOneBindings.h"

namespace huebox {

class CustomizeMediator : public TamberGameFramework::UIWidgetMediator {
 public:
  void OnInstance() override;
  void BindView(TamberGameFramework::UIView* view) override;
  void Localize() override;

  AllInOne::UI_CustomizeView* NativeView() const { return nativeView; }
  // The closed view's widgets go with it: forget them before the base forgets the view.
  void UnbindView(TamberGameFramework::UIView* view) override {
    nativeView = nullptr;
    UIWidgetMediator::UnbindView(view);
  }
  std::int32_t TabIndex() const { return tabIndex; }
  const std::array<std::int32_t, 2>& SelectedIndices() const { return selectedIndices; }

 private:
  void HandleShowCustomizeViewEvent(TamberGameFramework::BaseEvent& evt);
  void OnTabChanged();
  void OnFillGridItem(int index, engine::ui::UIElement* item);
  void OnClickItem();
  void OnOKButtonClicked();
  void ChangeColors();

  AllInOne::UI_CustomizeView* Bound() const;

  AllInOne::UI_CustomizeView* nativeView = nullptr;
  std::vector<engine::ui::Color> colors;
  std::int32_t tabIndex = 0;
  std::array<std::int32_t, 2> selectedIndices{0, 0};
};

}  // namespace huebox
