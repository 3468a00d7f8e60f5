// Pixels of the sample package drawn through the stand-alone GL consumer of
// the draw list, offscreen: every language's text has its glyphs, tinted
// pictures take their tint, the list and the progress bar show. The picture
// goes to the test folder, or to $HUEBOX_UI_SAMPLE_OUT (the docs' copy is made
// with HUEBOX_UI_SAMPLE_OUT=docs/images).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlUiRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIList.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIText.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine::ui;

namespace {

const Color kPalette[16] = {
    Color::FromBytes(0xFF, 0x5C, 0x5C), Color::FromBytes(0xFF, 0x8A, 0x3D), Color::FromBytes(0xFF, 0xC8, 0x3D),
    Color::FromBytes(0xB5, 0xE0, 0x3A), Color::FromBytes(0x3C, 0xCF, 0x6E), Color::FromBytes(0x2E, 0xC4, 0xB6),
    Color::FromBytes(0x3D, 0xA5, 0xFF), Color::FromBytes(0x4F, 0x6B, 0xFF), Color::FromBytes(0x8A, 0x5C, 0xFF),
    Color::FromBytes(0xC8, 0x5C, 0xFF), Color::FromBytes(0xFF, 0x5C, 0xC8), Color::FromBytes(0xFF, 0x8F, 0xA3),
    Color::FromBytes(0x8D, 0x6E, 0x63), Color::FromBytes(0x60, 0x7D, 0x8B), Color::FromBytes(0x26, 0x32, 0x38),
    Color::FromBytes(0xF5, 0xF5, 0xF5)};

void ForEachText(UIElement& e, const std::function<void(UIText&)>& call) {
  if (auto* t = dynamic_cast<UIText*>(&e)) call(*t);
  if (auto* c = dynamic_cast<UIComponent*>(&e)) {
    for (const auto& child : c->Children()) ForEachText(*child, call);
  }
}

struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const Image& image, int x, int y) {
  const auto p = image.At(x, y);
  return {p.r, p.g, p.b};
}
bool Near(Rgb a, const Color& c, int tolerance = 6) {
  return std::abs(a.r - int(c.r * 255)) <= tolerance && std::abs(a.g - int(c.g * 255)) <= tolerance &&
         std::abs(a.b - int(c.b * 255)) <= tolerance;
}

}  // namespace

TEST(UiRender, SamplePackageAtDesignSize) {
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's software driver keeps allocations from code it generates at run
  // time, which leak reports cannot name or suppress; the toolkit's own
  // memory is checked by the headless tests.
  __lsan::ScopedDisabler driverAllocations;
#endif
  testing_support::TestWorld t;
  // The context lives until the process ends: tearing it down unloads the GL
  // driver, and the leak checker can then no longer tell the driver's own
  // allocations (which its suppressions cover) from ours.
  static auto created = GlOffscreenTarget::Create(720, 1280);
  if (!created) GTEST_SKIP() << "no GL context: " << created.error();
  static GlOffscreenTarget* target = created->release();
  GlUiRenderer renderer;
  ASSERT_TRUE(renderer.Ready());

  ui_test::LoadSample();
  UIStage& stage = ui_test::GameStage();
  engine::SceneObject* object = engine::SceneObject::Create("SampleView");
  auto* panel = object->AddComponent<UIPanel>();
  panel->SetPackageName("Sample");
  panel->SetComponentName("SampleView");
  panel->CreateUI();
  UIComponent& view = *panel->UI();
  view.SetSize(stage.RootWidth(), stage.RootHeight());

  auto* card = view.GetChildAs<UIComponent>("m_Customize");
  ASSERT_NE(card, nullptr);
  auto* list = card->GetChildAs<UIList>("m_ColorList");
  ASSERT_NE(list, nullptr);
  list->SetItemRenderer([](int index, UIElement* item) {
    auto* block = static_cast<UIComponent*>(item)->GetChild("ColorBlock");
    block->SetColor(kPalette[index]);
  });
  list->SetNumItems(16);
  list->SetSelectedIndex(5);
  t.Step(2);

  // Every character of every text has a real glyph in the face the text resolves to.
  FontLibrary& fonts = stage.Fonts();
  ASSERT_TRUE(fonts.Ready());
  int checked = 0;
  ForEachText(view, [&](UIText& text) {
    for (char32_t c : DecodeUtf8(text.Text())) {
      if (c == U' ') continue;
      ++checked;
      EXPECT_TRUE(fonts.ProvidesGlyph(text.FontFamily(), c))
          << "missing glyph U+" << std::hex << std::uint32_t(c) << " in \"" << text.Text() << "\"";
    }
  });
  EXPECT_GT(checked, 150);

  target->Clear(Color::Black());
  stage.Render(renderer, 720, 1280);
  const Image shot = target->ReadPixels();
  const char* out = std::getenv("HUEBOX_UI_SAMPLE_OUT");
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const std::filesystem::path folder = out ? out : tmp ? tmp : std::filesystem::temp_directory_path().c_str();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(engine::WritePng(shot, folder / "ui-sample.png"));

  // Tinted swatches: the centre of each visible item has the palette colour.
  for (int i = 0; i < 16; ++i) {
    UIElement* item = list->ItemAt(i);
    ASSERT_NE(item, nullptr) << i;
    const glm::vec2 centre = item->LocalToGlobal({32, 32});
    EXPECT_TRUE(Near(PixelAt(shot, int(centre.x), int(centre.y)), kPalette[i])) << "swatch " << i;
  }
  // The progress bar is white up to 62% of its track and translucent beyond.
  auto* bar = view.GetChildAs<UIProgressBar>("m_ProgressBar");
  const glm::vec2 filled = bar->LocalToGlobal({4 + 372 * 0.5f, 18});
  const glm::vec2 empty = bar->LocalToGlobal({4 + 372 * 0.85f, 18});
  EXPECT_TRUE(Near(PixelAt(shot, int(filled.x), int(filled.y)), Color::White(), 3));
  EXPECT_FALSE(Near(PixelAt(shot, int(empty.x), int(empty.y)), Color::White(), 30));
  // Text was drawn: the title row of each language holds dark ink on the white card.
  auto* languages = view.GetChildAs<UIComponent>("m_Languages");
  for (int i = 0; i < 5; ++i) {
    UIElement* label = languages->GetChild("first" + std::to_string(i));
    const glm::vec2 a = label->LocalToGlobal({0, 0});
    const glm::vec2 b = label->LocalToGlobal(label->Size());
    int ink = 0;
    for (int y = int(a.y); y < int(b.y); ++y) {
      for (int x = int(a.x); x < int(b.x); ++x) {
        const Rgb p = PixelAt(shot, x, y);
        if (p.r < 120 && p.g < 120 && p.b < 140) ++ink;
      }
    }
    EXPECT_GT(ink, 150) << label->Name();
  }
  UIPackage::RemoveAllPackages();
}
