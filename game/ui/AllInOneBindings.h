// The bindings of the UI package "AllInOne": one class per component, whose
// members are filled by index (controllers, then children, then transitions)
// when the toolkit builds the component, and which can make a fresh instance
// of its component. A member stays null when the package lacks the element or
// it is of another kind; the mediators check before use.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Controller.h"
#include "engine/ui/Transition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIList.h"
#include "engine/ui/UILoader.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIText.h"

namespace AllInOne {

// CreateInstance passes this name to CreateObject, while the URL constants below spell the package
// out themselves. A new package name has to be entered here and in each URL, or registration and
// creation would refer to different packages.
inline constexpr const char* kPackageName = "AllInOne";

// The members are plain pointers: they do not own the elements or keep them alive, so hold on to
// the component while using them. The class must stay default-constructible, because its
// registered factory calls make_shared without arguments.
class UI_ProgressBar : public engine::ui::UIProgressBar {
 public:
  // BindAll registers the class under this URL and CreateInstance asks for the item by the name
  // after the last slash, so the two must agree.
  static constexpr const char* URL = "ui://AllInOne/ProgressBar";
  static std::shared_ptr<UI_ProgressBar> CreateInstance();
  engine::ui::UIImage* m_n0 = nullptr;
  engine::ui::UIImage* m_bar = nullptr;
  // The element members are null until this has run, so a constructor cannot use them.
  void OnConstructed() override;
};

// Deriving from UIButton lets code that expects a button take this item as it is; the binding only
// adds typed access to its parts.
class UI_ColorBlockItem : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/ColorBlockItem";
  static std::shared_ptr<UI_ColorBlockItem> CreateInstance();
  engine::ui::Controller* m_button = nullptr;
  engine::ui::UIImage* m_n0 = nullptr;
  engine::ui::UIImage* m_ColorBlock = nullptr;
  void OnConstructed() override;
};

class UI_CrossPromo : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/CrossPromo";
  static std::shared_ptr<UI_CrossPromo> CreateInstance();
  engine::ui::Controller* m_button = nullptr;
  engine::ui::UIImage* m_n0 = nullptr;
  engine::ui::UIText* m_n1 = nullptr;
  // Named m_scale, where the other button bindings that have a transition call it m_tap, so a
  // template using m_tap would not compile for this class.
  engine::ui::Transition* m_scale = nullptr;
  void OnConstructed() override;
};

// The members stand in the order in which OnConstructed reads them: after the controller, m_n2,
// m_n0 and m_title are children 0, 1 and 2.
class UI_ToggleButton : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/ToggleButton";
  static std::shared_ptr<UI_ToggleButton> CreateInstance();
  engine::ui::Controller* m_button = nullptr;
  engine::ui::UIImage* m_n2 = nullptr;
  engine::ui::UIImage* m_n0 = nullptr;
  engine::ui::UIText* m_title = nullptr;
  void OnConstructed() override;
};

// Each instance has its own controller and transition, so playing m_tap on one of the three tabs
// in UI_CustomizeView does not involve the other two.
class UI_TabButton : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/TabButton";
  static std::shared_ptr<UI_TabButton> CreateInstance();
  engine::ui::Controller* m_button = nullptr;
  engine::ui::UIImage* m_n2 = nullptr;
  engine::ui::UIText* m_title = nullptr;
  engine::ui::Transition* m_tap = nullptr;
  void OnConstructed() override;
};

// Text and loader are looked up separately, so one can be null while the other is set, and each
// needs its own check.
class UI_RoundButton : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/RoundButton";
  static std::shared_ptr<UI_RoundButton> CreateInstance();
  engine::ui::UIImage* m_n2 = nullptr;
  engine::ui::UIText* m_title = nullptr;
  engine::ui::UILoader* m_icon = nullptr;
  engine::ui::Transition* m_tap = nullptr;
  void OnConstructed() override;
};

// Shared by UI_MessageBoxView, UI_CustomizeView and UI_SettingsViewInner, so a change to its
// members or indices reaches the close buttons of all three and the OK button as well.
class UI_IconButton : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/IconButton";
  static std::shared_ptr<UI_IconButton> CreateInstance();
  engine::ui::UILoader* m_icon = nullptr;
  engine::ui::UIText* m_title = nullptr;
  engine::ui::Transition* m_tap = nullptr;
  void OnConstructed() override;
};

// UI_GameView uses this class for m_SettingsButton and m_RankButton, but UI_OptionsButton for
// m_ShopButton. The members match, yet the types have only their base in common, so a helper for
// both must be a template or take a UIButton.
class UI_OptionsButtonLeft : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/OptionsButtonLeft";
  static std::shared_ptr<UI_OptionsButtonLeft> CreateInstance();
  engine::ui::UIImage* m_bg = nullptr;
  engine::ui::UILoader* m_icon = nullptr;
  engine::ui::Transition* m_tap = nullptr;
  void OnConstructed() override;
};

class UI_OptionsButton : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/OptionsButton";
  static std::shared_ptr<UI_OptionsButton> CreateInstance();
  engine::ui::UIImage* m_bg = nullptr;
  engine::ui::UILoader* m_icon = nullptr;
  engine::ui::Transition* m_tap = nullptr;
  void OnConstructed() override;
};

class UI_DummyButton : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/DummyButton";
  static std::shared_ptr<UI_DummyButton> CreateInstance();
  engine::ui::UIText* m_title = nullptr;
  void OnConstructed() override;
};

class UI_ContinueButton : public engine::ui::UIButton {
 public:
  static constexpr const char* URL = "ui://AllInOne/ContinueButton";
  static std::shared_ptr<UI_ContinueButton> CreateInstance();
  // Belongs to this button and is separate from the m_states of UI_GameView, which contains such a
  // button.
  engine::ui::Controller* m_states = nullptr;
  engine::ui::UIImage* m_n11 = nullptr;
  engine::ui::UIImage* m_n10 = nullptr;
  engine::ui::UIText* m_title = nullptr;
  engine::ui::Transition* m_tap = nullptr;
  void OnConstructed() override;
};

class UI_MessageBoxView : public engine::ui::UIComponent {
 public:
  static constexpr const char* URL = "ui://AllInOne/MessageBoxView";
  static std::shared_ptr<UI_MessageBoxView> CreateInstance();
  engine::ui::UIImage* m_n0 = nullptr;
  engine::ui::UIText* m_MessageLabel = nullptr;
  // Construction only finds the button; the code that shows the view has to attach the click
  // handler.
  UI_IconButton* m_CloseButton = nullptr;
  void OnConstructed() override;
};

class UI_TipsView : public engine::ui::UIComponent {
 public:
  static constexpr const char* URL = "ui://AllInOne/TipsView";
  static std::shared_ptr<UI_TipsView> CreateInstance();
  engine::ui::UIImage* m_n1 = nullptr;
  engine::ui::UIText* m_TipsLabel = nullptr;
  // Looked up during construction but not played there.
  engine::ui::Transition* m_show = nullptr;
  void OnConstructed() override;
};

class UI_CustomizeView : public engine::ui::UIComponent {
 public:
  static constexpr const char* URL = "ui://AllInOne/CustomizeView";
  static std::shared_ptr<UI_CustomizeView> CreateInstance();
  // One controller for the whole view, apart from the m_button that each tab button has for
  // itself.
  engine::ui::Controller* m_tabs = nullptr;
  engine::ui::UIImage* m_n10 = nullptr;
  engine::ui::UIImage* m_n0 = nullptr;
  UI_TabButton* m_TabPlayer = nullptr;
  UI_TabButton* m_TabMonster = nullptr;
  UI_TabButton* m_TabWall = nullptr;
  engine::ui::UIList* m_ColorList = nullptr;
  UI_IconButton* m_OKButton = nullptr;
  UI_IconButton* m_CloseButton = nullptr;
  engine::ui::Transition* m_show = nullptr;
  void OnConstructed() override;
};

// Sits inside UI_SettingsView as m_inner. It can also be made alone through CreateInstance, but
// then comes without the outer image and the m_show transition.
class UI_SettingsViewInner : public engine::ui::UIComponent {
 public:
  static constexpr const char* URL = "ui://AllInOne/SettingsViewInner";
  static std::shared_ptr<UI_SettingsViewInner> CreateInstance();
  engine::ui::UIImage* m_n1 = nullptr;
  UI_IconButton* m_CloseButton = nullptr;
  engine::ui::UIImage* m_n4 = nullptr;
  engine::ui::UIImage* m_n7 = nullptr;
  engine::ui::UIImage* m_n8 = nullptr;
  UI_ToggleButton* m_VibrateToggle = nullptr;
  UI_ToggleButton* m_MusicToggle = nullptr;
  UI_ToggleButton* m_SoundToggle = nullptr;
  UI_RoundButton* m_PrivacyButton = nullptr;
  UI_ToggleButton* m_ShadowToggle = nullptr;
  engine::ui::UIImage* m_n18 = nullptr;
  void OnConstructed() override;
};

// Holds none of the settings controls itself: a toggle is reached as m_inner->m_SoundToggle. Check
// m_inner first, as it is null when the nested component was not built as UI_SettingsViewInner.
class UI_SettingsView : public engine::ui::UIComponent {
 public:
  static constexpr const char* URL = "ui://AllInOne/SettingsView";
  static std::shared_ptr<UI_SettingsView> CreateInstance();
  engine::ui::UIImage* m_n19 = nullptr;
  UI_SettingsViewInner* m_inner = nullptr;
  engine::ui::Transition* m_show = nullptr;
  void OnConstructed() override;
};

// The nested buttons and the progress bar are bindings too, so their parts can be reached in
// steps, each with its own null check: first m_ContinueButton, then its m_title.
class UI_GameView : public engine::ui::UIComponent {
 public:
  static constexpr const char* URL = "ui://AllInOne/GameView";
  static std::shared_ptr<UI_GameView> CreateInstance();
  engine::ui::Controller* m_states = nullptr;
  UI_OptionsButtonLeft* m_SettingsButton = nullptr;
  UI_OptionsButton* m_ShopButton = nullptr;
  UI_ProgressBar* m_ProgressBar = nullptr;
  engine::ui::UIText* m_CurLevelLabel = nullptr;
  engine::ui::UIText* m_NextLevelLabel = nullptr;
  engine::ui::UIImage* m_n17 = nullptr;
  engine::ui::UIText* m_ContinueLabel = nullptr;
  engine::ui::UIImage* m_n20 = nullptr;
  engine::ui::UIText* m_CountDownLabel = nullptr;
  UI_ContinueButton* m_ContinueButton = nullptr;
  UI_DummyButton* m_NoThanksButton = nullptr;
  UI_OptionsButtonLeft* m_RankButton = nullptr;
  UI_CrossPromo* m_CrossPromo = nullptr;
  // The two directions are separate transitions, not one played forwards and backwards.
  engine::ui::Transition* m_home2game = nullptr;
  engine::ui::Transition* m_game2home = nullptr;
  engine::ui::Transition* m_revive = nullptr;
  void OnConstructed() override;
};

}  // namespace AllInOne
