// The extension registrations of the "AllInOne" bindings.
#include "game/ui/AllInOneBinder.h"

#include "engine/ui/UIPackage.h"
#include "game/ui/AllInOneBindings.h"

namespace AllInOne {

namespace {

// T needs a URL constant and a default constructor.
template <class T>
void Bind() {
  // The factory makes a new object on each call; its members are still null until OnConstructed
  // fills them.
  engine::ui::UIPackage::SetPackageItemExtension(T::URL, [] { return std::make_shared<T>(); });
}

}  // namespace

// A class left out here is not built for its item, so its CreateInstance would return null.
void AllInOneBinder::BindAll() {
  Bind<UI_GameView>();
  Bind<UI_SettingsView>();
  Bind<UI_SettingsViewInner>();
  Bind<UI_CustomizeView>();
  Bind<UI_TipsView>();
  Bind<UI_MessageBoxView>();
  Bind<UI_ContinueButton>();
  Bind<UI_DummyButton>();
  Bind<UI_OptionsButton>();
  Bind<UI_OptionsButtonLeft>();
  Bind<UI_IconButton>();
  Bind<UI_RoundButton>();
  Bind<UI_TabButton>();
  Bind<UI_ToggleButton>();
  Bind<UI_CrossPromo>();
  Bind<UI_ColorBlockItem>();
  Bind<UI_ProgressBar>();
}

}  // namespace AllInOne
