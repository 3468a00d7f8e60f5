// The customize popup's tabs, colour grid and OK button.
#include "game/ui/CustomizeMediator.h"

#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/UIViewFactory.h"
#include "framework/ui/UIWidgetUtils.h"
#include "game/shared/LocalizationConfig.h"
#include "game/shared/events/GameEvents.h"
#include "game/ui/GameViews.h"
#if __has_include("game/shared/SkinConfig.h")
#include "game/shared/SkinConfig.h"
// Lets the user pick one colour per tab and writes both picks to the skin config on OK. The open
// event shows the view; binding it loads the stored indices into selectedIndices, and clicks
// change only that array, so closing without OK leaves the config as it was. tabIndex chooses the
// palette held in colors, and the grid's renderer reads colors by item index, so the palette has
// to be refilled before the item count is set. Without the skin config the helpers give an empty
// palette and index 0, and applying does nothing.
#define HUEBOX_HAS_SKIN_CONFIG 1
#endif

namespace huebox {

using TamberGameFramework::BaseEvent;
using TamberGameFramework::PoolManager;
using TamberGameFramework::UIEvents;
using TamberGameFramework::UIWidgetUtils;

namespace {

#ifdef HUEBOX_HAS_SKIN_CONFIG
// Any tab other than 0 counts as the monsters'. Callers pass 0, 1 or tabIndex, which OnTabChanged
// holds to those two values.
eSkinCategories Category(int tab) { return tab == 0 ? eSkinCategories::PLAYER : eSkinCategories::MONSTER; }
#endif

std::vector<engine::ui::Color> Palette(int tab) {
  std::vector<engine::ui::Color> out;
#ifdef HUEBOX_HAS_SKIN_CONFIG
  for (const auto& c : SkinConfig::Get()->GetColors(Category(tab))) out.push_back({c.r, c.g, c.b, c.a});
#else
  (void)tab;
#endif
  return out;
}

std::int32_t StoredIndex(int tab) {
#ifdef HUEBOX_HAS_SKIN_CONFIG
  return SkinConfig::Get()->GetIndex(Category(tab));
#else
  (void)tab;
  return 0;
#endif
}

void Apply(int tab, std::int32_t index) {
#ifdef HUEBOX_HAS_SKIN_CONFIG
  SkinConfig::Get()->ChangeIndex(Category(tab), index);
#else
  (void)tab;
  (void)index;
#endif
}

}  // namespace

void CustomizeMediator::OnInstance() {
  UIWidgetMediator::OnInstance();
  SetViewAsPopup(true);
  SubscribeToEvent(UICommonOpenCustomizeViewEvent::EVENT_NAME,
                   [this](BaseEvent& e) { HandleShowCustomizeViewEvent(e); });
}

void CustomizeMediator::HandleShowCustomizeViewEvent(BaseEvent& /*evt*/) {
  auto e = PoolManager::SpawnOrCreate<UIEvents::UIManagerShowViewEvent>();
  e->ViewFactory = TamberGameFramework::UIViewFactoryImpl<CustomizeView>::Create(this);
  SendEvent(std::move(e));
}

AllInOne::UI_CustomizeView* CustomizeMediator::Bound() const {
  auto* view = GetViewComponent<TamberGameFramework::UIWidgetView>();
  return view ? view->As<AllInOne::UI_CustomizeView>() : nullptr;
}

void CustomizeMediator::BindView(TamberGameFramework::UIView* view) {
  UIWidgetMediator::BindView(view);
  // Bound() looks the view up through the base class, so the base has to bind it first.
  nativeView = Bound();
  if (!nativeView) return;
  UIWidgetUtils::RegisterClick(nativeView->m_OKButton, [this] { OnOKButtonClicked(); });
  UIWidgetUtils::RegisterClick(nativeView->m_CloseButton, [this] { OnCloseButtonClicked(); });
  if (nativeView->m_tabs) {
    // A new view starts on the package's first tab; it opens on the tab used last.
    if (tabIndex < nativeView->m_tabs->PageCount()) nativeView->m_tabs->SetSelectedIndex(tabIndex);
    nativeView->m_tabs->AddChangeListener([this](engine::ui::Controller&) { OnTabChanged(); });
  }
  if (nativeView->m_ColorList) {
    nativeView->m_ColorList->SetItemRenderer(
        [this](int index, engine::ui::UIElement* item) { OnFillGridItem(index, item); });
    nativeView->m_ColorList->AddClickItemListener([this](engine::ui::UIElement*) { OnClickItem(); });
  }
  // Read again on each bind, which drops picks left over from a popup closed without OK. This must
  // come before ChangeColors, which selects the current tab's entry.
  selectedIndices = {StoredIndex(0), StoredIndex(1)};
  ChangeColors();
}

void CustomizeMediator::ChangeColors() {
  colors = Palette(tabIndex);
  AllInOne::UI_CustomizeView* ui = Bound();
  if (!ui || !ui->m_ColorList) return;
  // The renderer ignores indices outside colors, so the new palette must already be in place when
  // the count changes.
  ui->m_ColorList->SetNumItems(int(colors.size()));
  // With picks {2, 5} and tab 1 open, item 5 is selected. An empty palette has no item to select.
  if (!colors.empty()) ui->m_ColorList->SetSelectedIndex(selectedIndices[std::size_t(tabIndex)]);
}

void CustomizeMediator::OnFillGridItem(int index, engine::ui::UIElement* item) {
  auto* block = dynamic_cast<AllInOne::UI_ColorBlockItem*>(item);
  // An item of another type, or an index past the palette, is left as it is.
  if (!block || !block->m_ColorBlock || index < 0 || index >= int(colors.size())) return;
  block->m_ColorBlock->SetColor(colors[std::size_t(index)]);
}

void CustomizeMediator::OnTabChanged() {
  AllInOne::UI_CustomizeView* ui = Bound();
  if (!ui || !ui->m_tabs) return;
  const int page = ui->m_tabs->SelectedIndex();
  // Only the player's and the enemies' colours can be chosen.
  if (page < 0 || page > 1) return;
  // Each tab has its own slot in selectedIndices, so switching away and back keeps a pick that is
  // not applied yet.
  tabIndex = page;
  ChangeColors();
}

void CustomizeMediator::OnClickItem() {
  AllInOne::UI_CustomizeView* ui = Bound();
  if (!ui || !ui->m_ColorList) return;
  const int index = ui->m_ColorList->SelectedIndex();
  // A negative index means no item is selected; the earlier pick then stands.
  if (index >= 0) selectedIndices[std::size_t(tabIndex)] = index;
}

void CustomizeMediator::Localize() {
  UIWidgetMediator::Localize();
  AllInOne::UI_CustomizeView* ui = Bound();
  if (!ui) return;
  LocalizationConfig& texts = *LocalizationConfig::Get();
  if (ui->m_TabPlayer) ui->m_TabPlayer->SetTitle(texts.GetValue("ID_CUSTOMIZE_PLAYER"));
  if (ui->m_TabMonster) ui->m_TabMonster->SetTitle(texts.GetValue("ID_CUSTOMIZE_MONSTER"));
  if (ui->m_OKButton) ui->m_OKButton->SetTitle(texts.GetValue("ID_CUSTOMIZE_OK"));
}

void CustomizeMediator::OnOKButtonClicked() {
  // Both tabs are written, even one that was never opened: its slot still holds the index read in
  // BindView, so the stored value is written back unchanged.
  Apply(0, selectedIndices[0]);
  Apply(1, selectedIndices[1]);
  CloseView();
}

}  // namespace huebox
