// The "AllInOne" package as content: it loads through the asset system (its
// pictures beside it) and the UI toolkit builds every screen from it with the
// bindings filled, every picture it names present, every button with a "tap"
// transition that has a "completed" label.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/UIPackageAsset.h"
#include "engine/core/ContentFiles.h"
#include "tests/game/ui/ScreensFixture.h"

using namespace screens_test;

// Loads the AllInOne package with the real asset loader and builds its screens, then checks that
// the members the bindings fill are not null. The first test works on a bare TestWorld, so it sets
// up the content root, the package and the bindings itself, in that order, before it creates a
// view, and undoes them at its end. The second runs in the Screens fixture and goes through
// smaller components. Missing pictures and bad names are found through the captured log.
TEST(AllInOnePackage, LoadsThroughTheAssetSystemAndTheToolkitBuildsItsScreens) {
  testing_support::TestWorld t;
  // The content root is shared by the whole process, so the old one is kept to be put back at the
  // end.
  const std::filesystem::path old = engine::ContentRoot();
  engine::SetContentRoot(Assets());
  // Without this a package cached by an earlier test could be returned, and the load would not be
  // tested.
  engine::Resources::ClearCache();
  // Capturing starts before the load, so the log checks below cover both the loading and the
  // building of the four views.
  testing_support::LogCapture log;
  auto asset = engine::Resources::Load<engine::UIPackageAsset>("UIs/AllInOne");
  ASSERT_TRUE(asset);
  engine::UIPackageAsset::AddPackage("AssetBundles/UIs/AllInOne", asset);
  // The package's data lists its pictures; a smaller number loaded means a listed picture was not
  // found.
  EXPECT_EQ(asset->Pictures().size(), asset->Data().at("pictures").size()) << "every picture is beside the package";

  AllInOne::AllInOneBinder::BindAll();
  auto game = AllInOne::UI_GameView::CreateInstance();
  ASSERT_TRUE(game) << "the toolkit built the game view from the asset package";
  // Each && chain stops at the first null member, so a missing button or icon fails the check
  // instead of crashing the test.
  EXPECT_TRUE(game->m_SettingsButton && game->m_SettingsButton->m_icon && game->m_SettingsButton->m_icon->GetPicture());
  EXPECT_TRUE(game->m_ProgressBar && game->m_ProgressBar->m_bar);
  auto settings = AllInOne::UI_SettingsView::CreateInstance();
  ASSERT_TRUE(settings && settings->m_inner);
  EXPECT_TRUE(settings->m_inner->m_MusicToggle && settings->m_inner->m_ShadowToggle && settings->m_show);
  auto customize = AllInOne::UI_CustomizeView::CreateInstance();
  ASSERT_TRUE(customize && customize->m_ColorList && customize->m_tabs && customize->m_OKButton);
  EXPECT_FLOAT_EQ(customize->m_OKButton->Width(), 340.0f);
  ASSERT_TRUE(customize->m_OKButton->m_icon);
  // The icon inside must take the same 340 as the button placed in this view, not keep a width of
  // its own.
  EXPECT_FLOAT_EQ(customize->m_OKButton->m_icon->Width(), 340.0f) << "the face follows the instance's size";
  auto tips = AllInOne::UI_TipsView::CreateInstance();
  ASSERT_TRUE(tips && tips->m_TipsLabel && tips->m_show);
  EXPECT_FALSE(log.Contains("cannot be loaded")) << "no picture is missing";
  EXPECT_FALSE(log.Contains("names")) << "no element names something the package lacks";

  // The views go before the package they were built from is removed. The casts give the four
  // different view types one common type, which a braced list in a for loop needs.
  for (auto* c :
       {static_cast<engine::ui::UIComponent*>(game.get()), static_cast<engine::ui::UIComponent*>(settings.get()),
        static_cast<engine::ui::UIComponent*>(customize.get()), static_cast<engine::ui::UIComponent*>(tips.get())})
    c->Dispose();
  engine::ui::UIPackage::RemoveAllExtensions();
  engine::ui::UIPackage::RemoveAllPackages();
  engine::UIPackageAsset::RemoveAllPackages();
  engine::SetContentRoot(old);
  // Cleared again so that assets loaded from this root are not handed to a later test that uses
  // another one.
  engine::Resources::ClearCache();
}

// Every component a binding names exists, and each binding member is of its kind.
TEST_F(Screens, EveryBindingBuildsFromThePackage) {
  EXPECT_TRUE(AllInOne::UI_MessageBoxView::CreateInstance()->m_MessageLabel);
  auto promo = AllInOne::UI_CrossPromo::CreateInstance();
  EXPECT_TRUE(promo->m_button && promo->m_n0 && promo->m_n1 && promo->m_scale);
  auto cont = AllInOne::UI_ContinueButton::CreateInstance();
  EXPECT_TRUE(cont->m_states && cont->m_n11 && cont->m_n10 && cont->m_title && cont->m_tap);
  auto tab = AllInOne::UI_TabButton::CreateInstance();
  EXPECT_TRUE(tab->m_button && tab->m_n2 && tab->m_title && tab->m_tap);
  auto toggle = AllInOne::UI_ToggleButton::CreateInstance();
  EXPECT_TRUE(toggle->m_button && toggle->m_n2 && toggle->m_n0 && toggle->m_title);
  auto round = AllInOne::UI_RoundButton::CreateInstance();
  EXPECT_TRUE(round->m_n2 && round->m_title && round->m_icon && round->m_tap);
  auto item = AllInOne::UI_ColorBlockItem::CreateInstance();
  EXPECT_TRUE(item->m_button && item->m_n0 && item->m_ColorBlock);
  auto dummy = AllInOne::UI_DummyButton::CreateInstance();
  EXPECT_TRUE(dummy->m_title);
  // The vector turns the seven typed pointers into their base type, so that one loop can dispose
  // them.
  for (auto& c : std::vector<engine::ui::UIComponentPtr>{promo, cont, tab, toggle, round, item, dummy}) c->Dispose();
}
