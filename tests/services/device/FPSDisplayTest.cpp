// The frame-time readout: its text and colour, the smoothing over real frames,
// and what the immediate-mode layer gets to draw with and without AllowFPS.
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "framework/core/AppManager.h"
#include "services/device/FPSDisplay.h"
#include "tests/support/TestWorld.h"

namespace {

using TamberGameFramework::AppManager;
using TamberGameFramework::FPSDisplay;

constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST(FPSDisplayReadout, TextAndColourFollowTheFrameTime) {
  const struct {
    float deltaTime;
    const char* text;
    engine::Color color;
  } cases[] = {
      {1.0f / 60.0f, "16.7 ms (60 fps)", kGreen},
      {0.04f, "40.0 ms (25 fps)", kGreen},
      {0.05f, "50.0 ms (20 fps)", kYellow},
      {0.0625f, "62.5 ms (16 fps)", kYellow},
      {0.08f, "80.0 ms (13 fps)", kRed},
      {0.25f, "250.0 ms (4 fps)", kRed},
      {0.001f, "1.0 ms (1000 fps)", kGreen},
      // 66.7 fps reads as a whole number.
      {0.015f, "15.0 ms (67 fps)", kGreen},
  };
  for (const auto& c : cases) {
    const auto readout = FPSDisplay::ReadoutFor(c.deltaTime);
    ASSERT_TRUE(readout) << c.deltaTime;
    EXPECT_EQ(readout->text, c.text) << c.deltaTime;
    EXPECT_EQ(readout->color, c.color) << c.text;
  }
  // The colour goes by the exact rate, not the rounded one.
  EXPECT_EQ(FPSDisplay::ReadoutFor(1.0f / 23.8f)->color, kYellow);
  EXPECT_EQ(FPSDisplay::ReadoutFor(1.0f / 14.9f)->color, kRed);
  // Before a frame was measured there is nothing to read (no division by zero).
  EXPECT_FALSE(FPSDisplay::ReadoutFor(0.0f));
  EXPECT_FALSE(FPSDisplay::ReadoutFor(-1.0f));
}

TEST(FPSDisplayReadout, ConvergesOnASteadySixtyFramesASecondOfRealTimeEvenWhenGameTimeIsSlowed) {
  testing_support::TestWorld t;
  auto* fps = engine::SceneObject::Create("FPS")->AddComponent<FPSDisplay>();
  engine::Time::SetTimeScale(0.25f);  // the readout measures real frames, not game time
  t.Step(10);
  // Ten frames in, the smoothing has covered about two thirds of the way.
  EXPECT_NEAR(fps->DeltaTime(), (1.0f / 60.0f) * 0.6513f, 1e-4f);
  EXPECT_NE(FPSDisplay::ReadoutFor(fps->DeltaTime())->text, "16.7 ms (60 fps)");
  t.Step(90);
  const auto readout = FPSDisplay::ReadoutFor(fps->DeltaTime());
  ASSERT_TRUE(readout);
  EXPECT_EQ(readout->text, "16.7 ms (60 fps)");
  EXPECT_EQ(readout->color, kGreen);
  engine::Time::SetTimeScale(1.0f);
}

// The layer's frames built on the CPU, as the renderer would build them with GL.
class FPSDisplayDrawing : public testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  FPSDisplayDrawing() {
    layer().AttachWithoutRenderer();
    fps = engine::SceneObject::Create("FPS")->AddComponent<FPSDisplay>();
    t.Step(100);
  }
  ~FPSDisplayDrawing() override { layer().Detach(); }

  engine::ImGuiLayer& layer() { return t.world().GetOrAddSystem<engine::RenderSystem>().GetImGuiLayer(); }

  // Per vertex colour: how many vertices and the box they span.
  struct Drawn {
    struct Box {
      int vertices = 0;
      ImVec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    };
    std::map<ImU32, Box> byColour;
    int Vertices() const {
      int n = 0;
      for (const auto& [colour, box] : byColour) n += box.vertices;
      return n;
    }
  };
  Drawn DrawFrame() {
    layer().DrawFrame({kWidth, kHeight}, 1.0f / 60.0f);
    Drawn drawn;
    const ImDrawData* data = layer().LastDrawData();
    if (!data) return drawn;
    for (int i = 0; i < data->CmdListsCount; ++i) {
      for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer) {
        Drawn::Box& box = drawn.byColour[v.col];
        ++box.vertices;
        box.min = {std::min(box.min.x, v.pos.x), std::min(box.min.y, v.pos.y)};
        box.max = {std::max(box.max.x, v.pos.x), std::max(box.max.y, v.pos.y)};
      }
    }
    return drawn;
  }

  testing_support::TestWorld t;
  FPSDisplay* fps = nullptr;
};

TEST_F(FPSDisplayDrawing, NothingIsDrawnUnlessTheApplicationAllowsIt) {
  EXPECT_EQ(DrawFrame().Vertices(), 0) << "no application manager";
  auto* app = engine::SceneObject::Create("App")->AddComponent<AppManager>();
  ASSERT_FALSE(app->AllowFPS);
  EXPECT_EQ(DrawFrame().Vertices(), 0) << "AllowFPS off";
  EXPECT_FALSE(layer().WantsFrame()) << "the renderer starts no ImGui frame for a readout it may not show";
  app->AllowFPS = true;
  EXPECT_TRUE(layer().WantsFrame());
  EXPECT_GT(DrawFrame().Vertices(), 0) << "AllowFPS on";
  app->AllowFPS = false;
  EXPECT_FALSE(layer().WantsFrame());
}

TEST_F(FPSDisplayDrawing, TheReadoutIsGreenTextWithAShadowAtTheLowerLeftInTheLargeFont) {
  engine::SceneObject::Create("App")->AddComponent<AppManager>()->AllowFPS = true;
  DrawFrame();  // the first frame asks for the 48-pixel font, the next one has it
  const Drawn drawn = DrawFrame();
  const ImU32 green = IM_COL32(0, 255, 0, 255);
  ASSERT_EQ(drawn.byColour.size(), 2u) << "the text and its shadow";
  ASSERT_TRUE(drawn.byColour.count(green));
  ASSERT_TRUE(drawn.byColour.count(FPSDisplay::kShadowColour));
  const Drawn::Box& text = drawn.byColour.at(green);
  // Its top at the screen height less the font size, from the left edge.
  EXPECT_GE(text.min.y, float(kHeight) - FPSDisplay::kFontSize);
  EXPECT_LE(text.max.y, float(kHeight) + 2.0f);  // glyph quads carry a pixel of padding
  EXPECT_LT(text.min.x, 8.0f);
  // Glyphs of a 48-pixel font: the digits stand well over half the font size.
  EXPECT_GT(text.max.y - text.min.y, FPSDisplay::kFontSize * 0.55f);
  EXPECT_GT(text.max.x - text.min.x, 200.0f);
  const Drawn::Box& shadow = drawn.byColour.at(FPSDisplay::kShadowColour);
  EXPECT_FLOAT_EQ(shadow.min.x - text.min.x, FPSDisplay::kShadowOffset);
  EXPECT_FLOAT_EQ(shadow.min.y - text.min.y, FPSDisplay::kShadowOffset);
}

TEST_F(FPSDisplayDrawing, ADisabledOrDestroyedReadoutLeavesTheLayer) {
  engine::SceneObject::Create("App")->AddComponent<AppManager>()->AllowFPS = true;
  fps->SetEnabled(false);
  EXPECT_EQ(DrawFrame().Vertices(), 0);
  fps->SetEnabled(true);
  EXPECT_GT(DrawFrame().Vertices(), 0);
  engine::SceneObject::Destroy(&fps->GetSceneObject());
  t.Step();
  EXPECT_FALSE(layer().HasDrawHooks());
}

}  // namespace
