// Member lookup of the "AllInOne" bindings, by index as the package defines them.
#include "game/ui/AllInOneBindings.h"

#include "engine/ui/UIPackage.h"

namespace AllInOne {

namespace {

// Fetches a child by position and checks its kind: dynamic_cast gives null when the child is not a
// T. A class derived from T also passes. Asking for a binding class such as UI_IconButton succeeds
// only if the child was itself built as that class, which is why AllInOneBinder::BindAll has to
// run before any view is created.
template <class T>
T* ChildAs(engine::ui::UIComponent& self, int index) {
  return dynamic_cast<T*>(self.GetChildAt(index));
}

}  // namespace

// The cast shares ownership with the object CreateObject returned, and gives null when the item
// was built as another class, for instance before this one was registered. The other
// CreateInstance methods work the same way, so callers should check the result.
std::shared_ptr<UI_ProgressBar> UI_ProgressBar::CreateInstance() {
  return std::dynamic_pointer_cast<UI_ProgressBar>(engine::ui::UIPackage::CreateObject(kPackageName, "ProgressBar"));
}

void UI_ProgressBar::OnConstructed() {
  // This override replaces the base one, so the base has to be called by name; without this line
  // the progress bar's own construction step would be skipped.
  engine::ui::UIProgressBar::OnConstructed();
  m_n0 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_bar = ChildAs<engine::ui::UIImage>(*this, 1);
}

std::shared_ptr<UI_ColorBlockItem> UI_ColorBlockItem::CreateInstance() {
  return std::dynamic_pointer_cast<UI_ColorBlockItem>(
      engine::ui::UIPackage::CreateObject(kPackageName, "ColorBlockItem"));
}

void UI_ColorBlockItem::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  // Controllers are numbered apart from children, so controller 0 here and child 0 on the next
  // line are different things.
  m_button = GetControllerAt(0);
  m_n0 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_ColorBlock = ChildAs<engine::ui::UIImage>(*this, 1);
}

std::shared_ptr<UI_CrossPromo> UI_CrossPromo::CreateInstance() {
  return std::dynamic_pointer_cast<UI_CrossPromo>(engine::ui::UIPackage::CreateObject(kPackageName, "CrossPromo"));
}

void UI_CrossPromo::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  m_button = GetControllerAt(0);
  m_n0 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_n1 = ChildAs<engine::ui::UIText>(*this, 1);
  // Transitions have a numbering of their own too, so this 0 does not clash with the controller or
  // the image above.
  m_scale = GetTransitionAt(0);
}

std::shared_ptr<UI_ToggleButton> UI_ToggleButton::CreateInstance() {
  return std::dynamic_pointer_cast<UI_ToggleButton>(engine::ui::UIPackage::CreateObject(kPackageName, "ToggleButton"));
}

void UI_ToggleButton::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  m_button = GetControllerAt(0);
  // The names do not follow the indices: m_n2 is child 0 and m_n0 is child 1. Both are images, so
  // exchanging the two numbers would still pass the cast and go unnoticed.
  m_n2 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_n0 = ChildAs<engine::ui::UIImage>(*this, 1);
  m_title = ChildAs<engine::ui::UIText>(*this, 2);
}

std::shared_ptr<UI_TabButton> UI_TabButton::CreateInstance() {
  return std::dynamic_pointer_cast<UI_TabButton>(engine::ui::UIPackage::CreateObject(kPackageName, "TabButton"));
}

void UI_TabButton::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  m_button = GetControllerAt(0);
  m_n2 = ChildAs<engine::ui::UIImage>(*this, 0);
  // The text is child 1 here but child 2 in UI_ToggleButton, which has a second image before it,
  // so indices cannot be copied from one button class to another.
  m_title = ChildAs<engine::ui::UIText>(*this, 1);
  m_tap = GetTransitionAt(0);
}

std::shared_ptr<UI_RoundButton> UI_RoundButton::CreateInstance() {
  return std::dynamic_pointer_cast<UI_RoundButton>(engine::ui::UIPackage::CreateObject(kPackageName, "RoundButton"));
}

void UI_RoundButton::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  m_n2 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_title = ChildAs<engine::ui::UIText>(*this, 1);
  // The loader comes last here, after the image and the text, while UI_IconButton has it first, at
  // 0.
  m_icon = ChildAs<engine::ui::UILoader>(*this, 2);
  m_tap = GetTransitionAt(0);
}

std::shared_ptr<UI_IconButton> UI_IconButton::CreateInstance() {
  return std::dynamic_pointer_cast<UI_IconButton>(engine::ui::UIPackage::CreateObject(kPackageName, "IconButton"));
}

void UI_IconButton::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  m_icon = ChildAs<engine::ui::UILoader>(*this, 0);
  m_title = ChildAs<engine::ui::UIText>(*this, 1);
  m_tap = GetTransitionAt(0);
}

std::shared_ptr<UI_OptionsButtonLeft> UI_OptionsButtonLeft::CreateInstance() {
  return std::dynamic_pointer_cast<UI_OptionsButtonLeft>(
      engine::ui::UIPackage::CreateObject(kPackageName, "OptionsButtonLeft"));
}

void UI_OptionsButtonLeft::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  // A child built as this class but looked up as UI_OptionsButton gives null, although the two
  // have the same layout.
  m_bg = ChildAs<engine::ui::UIImage>(*this, 0);
  m_icon = ChildAs<engine::ui::UILoader>(*this, 1);
  m_tap = GetTransitionAt(0);
}

std::shared_ptr<UI_OptionsButton> UI_OptionsButton::CreateInstance() {
  return std::dynamic_pointer_cast<UI_OptionsButton>(
      engine::ui::UIPackage::CreateObject(kPackageName, "OptionsButton"));
}

void UI_OptionsButton::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  // The numbers equal those of UI_OptionsButtonLeft but belong to a separate package item, so
  // reordering one component's children calls for a change in its own method only.
  m_bg = ChildAs<engine::ui::UIImage>(*this, 0);
  m_icon = ChildAs<engine::ui::UILoader>(*this, 1);
  m_tap = GetTransitionAt(0);
}

std::shared_ptr<UI_DummyButton> UI_DummyButton::CreateInstance() {
  return std::dynamic_pointer_cast<UI_DummyButton>(engine::ui::UIPackage::CreateObject(kPackageName, "DummyButton"));
}

void UI_DummyButton::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  // Only the text is bound, so there is no m_tap to play as there is on UI_ContinueButton.
  m_title = ChildAs<engine::ui::UIText>(*this, 0);
}

std::shared_ptr<UI_ContinueButton> UI_ContinueButton::CreateInstance() {
  return std::dynamic_pointer_cast<UI_ContinueButton>(
      engine::ui::UIPackage::CreateObject(kPackageName, "ContinueButton"));
}

void UI_ContinueButton::OnConstructed() {
  engine::ui::UIButton::OnConstructed();
  m_states = GetControllerAt(0);
  m_n11 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_n10 = ChildAs<engine::ui::UIImage>(*this, 1);
  // Two images come before the text, which puts it at 2.
  m_title = ChildAs<engine::ui::UIText>(*this, 2);
  m_tap = GetTransitionAt(0);
}

std::shared_ptr<UI_MessageBoxView> UI_MessageBoxView::CreateInstance() {
  return std::dynamic_pointer_cast<UI_MessageBoxView>(
      engine::ui::UIPackage::CreateObject(kPackageName, "MessageBoxView"));
}

void UI_MessageBoxView::OnConstructed() {
  engine::ui::UIComponent::OnConstructed();
  m_n0 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_MessageLabel = ChildAs<engine::ui::UIText>(*this, 1);
  // Looked up as UI_IconButton rather than as a plain button, so that the icon and title inside it
  // can be reached; the member stays null if the child was built without that binding.
  m_CloseButton = ChildAs<UI_IconButton>(*this, 2);
}

std::shared_ptr<UI_TipsView> UI_TipsView::CreateInstance() {
  return std::dynamic_pointer_cast<UI_TipsView>(engine::ui::UIPackage::CreateObject(kPackageName, "TipsView"));
}

void UI_TipsView::OnConstructed() {
  engine::ui::UIComponent::OnConstructed();
  m_n1 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_TipsLabel = ChildAs<engine::ui::UIText>(*this, 1);
  m_show = GetTransitionAt(0);
}

std::shared_ptr<UI_CustomizeView> UI_CustomizeView::CreateInstance() {
  return std::dynamic_pointer_cast<UI_CustomizeView>(
      engine::ui::UIPackage::CreateObject(kPackageName, "CustomizeView"));
}

void UI_CustomizeView::OnConstructed() {
  engine::ui::UIComponent::OnConstructed();
  m_tabs = GetControllerAt(0);
  m_n10 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_n0 = ChildAs<engine::ui::UIImage>(*this, 1);
  // The three tabs share one class, so the cast cannot catch a mix-up: exchanging 2 and 4 would
  // hand the wall tab to m_TabPlayer without any sign. The same holds for the two icon buttons at
  // 6 and 7.
  m_TabPlayer = ChildAs<UI_TabButton>(*this, 2);
  m_TabMonster = ChildAs<UI_TabButton>(*this, 3);
  m_TabWall = ChildAs<UI_TabButton>(*this, 4);
  m_ColorList = ChildAs<engine::ui::UIList>(*this, 5);
  m_OKButton = ChildAs<UI_IconButton>(*this, 6);
  m_CloseButton = ChildAs<UI_IconButton>(*this, 7);
  m_show = GetTransitionAt(0);
}

std::shared_ptr<UI_SettingsViewInner> UI_SettingsViewInner::CreateInstance() {
  return std::dynamic_pointer_cast<UI_SettingsViewInner>(
      engine::ui::UIPackage::CreateObject(kPackageName, "SettingsViewInner"));
}

void UI_SettingsViewInner::OnConstructed() {
  engine::ui::UIComponent::OnConstructed();
  m_n1 = ChildAs<engine::ui::UIImage>(*this, 0);
  m_CloseButton = ChildAs<UI_IconButton>(*this, 1);
  m_n4 = ChildAs<engine::ui::UIImage>(*this, 2);
  m_n7 = ChildAs<engine::ui::UIImage>(*this, 3);
  m_n8 = ChildAs<engine::ui::UIImage>(*this, 4);
  // These indices depend on everything in front of them. If the package gained one element at the
  // start, child 5 would be the old image 4 and m_VibrateToggle would be null, while m_MusicToggle
  // would quietly receive the vibrate toggle from child 6.
  m_VibrateToggle = ChildAs<UI_ToggleButton>(*this, 5);
  m_MusicToggle = ChildAs<UI_ToggleButton>(*this, 6);
  m_SoundToggle = ChildAs<UI_ToggleButton>(*this, 7);
  m_PrivacyButton = ChildAs<UI_RoundButton>(*this, 8);
  m_ShadowToggle = ChildAs<UI_ToggleButton>(*this, 9);
  m_n18 = ChildAs<engine::ui::UIImage>(*this, 10);
}

std::shared_ptr<UI_SettingsView> UI_SettingsView::CreateInstance() {
  return std::dynamic_pointer_cast<UI_SettingsView>(engine::ui::UIPackage::CreateObject(kPackageName, "SettingsView"));
}

void UI_SettingsView::OnConstructed() {
  engine::ui::UIComponent::OnConstructed();
  m_n19 = ChildAs<engine::ui::UIImage>(*this, 0);
  // Takes only the pointer to the nested component; that component's members are filled by its own
  // OnConstructed.
  m_inner = ChildAs<UI_SettingsViewInner>(*this, 1);
  m_show = GetTransitionAt(0);
}

std::shared_ptr<UI_GameView> UI_GameView::CreateInstance() {
  return std::dynamic_pointer_cast<UI_GameView>(engine::ui::UIPackage::CreateObject(kPackageName, "GameView"));
}

void UI_GameView::OnConstructed() {
  engine::ui::UIComponent::OnConstructed();
  m_states = GetControllerAt(0);
  // Children 0 to 12 are read without a gap, so a change in the package shifts every later index.
  // Were child 5 removed, m_n17 would look at the continue text and become null.
  m_SettingsButton = ChildAs<UI_OptionsButtonLeft>(*this, 0);
  m_ShopButton = ChildAs<UI_OptionsButton>(*this, 1);
  m_ProgressBar = ChildAs<UI_ProgressBar>(*this, 2);
  m_CurLevelLabel = ChildAs<engine::ui::UIText>(*this, 3);
  m_NextLevelLabel = ChildAs<engine::ui::UIText>(*this, 4);
  m_n17 = ChildAs<engine::ui::UIImage>(*this, 5);
  m_ContinueLabel = ChildAs<engine::ui::UIText>(*this, 6);
  m_n20 = ChildAs<engine::ui::UIImage>(*this, 7);
  m_CountDownLabel = ChildAs<engine::ui::UIText>(*this, 8);
  m_ContinueButton = ChildAs<UI_ContinueButton>(*this, 9);
  m_NoThanksButton = ChildAs<UI_DummyButton>(*this, 10);
  m_RankButton = ChildAs<UI_OptionsButtonLeft>(*this, 11);
  m_CrossPromo = ChildAs<UI_CrossPromo>(*this, 12);
  // The three transitions have the same type and are told apart by index alone, so a swapped
  // number would compile and play the wrong one.
  m_home2game = GetTransitionAt(0);
  m_game2home = GetTransitionAt(1);
  m_revive = GetTransitionAt(2);
}

}  // namespace AllInOne
