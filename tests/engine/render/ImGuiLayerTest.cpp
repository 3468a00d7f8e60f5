// The immediate-mode layer: hooks in order and only while registered, a failing
// hook that spoils no frame, nothing without a context, and on a real
// (offscreen) GL context its drawing in the frame the screenshot reads.
#include <gtest/gtest.h>

#include <imgui.h>

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ImGuiLayer;

// Runs an immediate-mode layer frame by frame and judges its draw hooks by what they record, then
// by real pixels. Two tests attach the layer without a renderer, so hook order, removal,
// exceptions and font sizes can be read from local vectors that the hooks fill by reference. The
// last test builds a window, a display and a GL renderer in that order, lets a hook draw over a
// camera's picture, and takes them down in reverse. A frame needs an attach first, and Detach puts
// the layer back to running no hooks.
TEST(ImGuiLayer, HooksRunInOrderOnlyWhileRegisteredAndAFailingOneSpoilsNoFrame) {
  ImGuiLayer layer;
  std::vector<std::string> ran;
  // Declared before the second hook because that lambda captures it by reference. The real id is
  // assigned before a frame runs, so the removal sees that id and not 0.
  ImGuiLayer::HookId third = 0;
  layer.AddDrawHook([&](ImGuiLayer&) { ran.push_back("first"); });
  const auto second = layer.AddDrawHook([&](ImGuiLayer& l) {
    ran.push_back("second");
    l.RemoveDrawHook(third);  // removed during the frame: it does not run
  });
  third = layer.AddDrawHook([&](ImGuiLayer&) { ran.push_back("third"); });

  layer.DrawFrame({100, 100}, 0.016f);
  EXPECT_TRUE(ran.empty()) << "no context: no frame";

  layer.AttachWithoutRenderer();
  layer.DrawFrame({100, 100}, 0.016f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));

  // The third hook was already removed during the earlier frame, so first is the one left. Each
  // coming frame must record first, get past the throwing hook and still reach last.
  layer.RemoveDrawHook(second);
  layer.AddDrawHook([](ImGuiLayer&) { throw std::runtime_error("broken tool"); });
  layer.AddDrawHook([&](ImGuiLayer&) { ran.push_back("last"); });
  ran.clear();
  testing_support::LogCapture log;
  layer.DrawFrame({100, 100}, 0.016f);
  layer.DrawFrame({100, 100}, 0.016f);  // ImGui would refuse a frame after a half-built one
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "last", "first", "last"}));
  EXPECT_TRUE(log.Contains("broken tool"));
  // ImGui has draw data once a frame is rendered, so this shows the frame was finished although a
  // hook threw.
  ASSERT_TRUE(layer.LastDrawData());

  layer.Detach();
  ran.clear();
  layer.DrawFrame({100, 100}, 0.016f);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(layer.LastDrawData());
}

// The first size goes unchecked because a newly requested size may not be baked until the
// following frame.
TEST(ImGuiLayer, FontsAreBakedAtTheSizeAskedForFromTheNextFrameOn) {
  ImGuiLayer layer;
  layer.AttachWithoutRenderer();
  std::vector<float> sizes;
  layer.AddDrawHook([&](ImGuiLayer& l) { sizes.push_back(l.Font(40.0f)->FontSize); });
  for (int i = 0; i < 3; ++i) layer.DrawFrame({64, 64}, 0.016f);
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_FLOAT_EQ(sizes[1], 40.0f);
  EXPECT_FLOAT_EQ(sizes[2], 40.0f);
}

TEST(ImGuiLayer, DrawsIntoTheFrameOverTheCamerasOnGl) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Window::Options options;
  options.width = 160;
  options.height = 240;
  options.fitToScreen = false;
  options.vsync = false;
  auto created = engine::Window::Create(options);
  if (!created) GTEST_SKIP() << "no GL context: " << created.error();
  auto window = std::move(*created);
  testing_support::TestWorld t;
  engine::Screen::SetDisplay(window->DrawableSize(), {0, 0}, 96.0f, 60);
  auto& renderer = t.world().GetOrAddSystem<engine::RenderSystem>();
  // The size callback keeps this raw pointer, so DetachGl has to come before the window is reset.
  engine::Window* raw = window.get();
  ASSERT_TRUE(renderer.AttachGl({[raw] { return raw->DrawableSize(); }, window->IsGles()}));
  EXPECT_TRUE(renderer.GetImGuiLayer().Attached()) << "made with the GL context";

  auto* camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
  // A red square over the upper-left quarter (ImGui's y runs down).
  renderer.GetImGuiLayer().AddDrawHook([](ImGuiLayer&) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(size.x / 2, size.y / 2),
                                                  IM_COL32(255, 0, 0, 255));
  });
  t.Step();
  const engine::Image frame = renderer.ReadFrame();
  renderer.DetachGl();
  engine::Screen::ClearDisplay();
  window.reset();
  // Asserted after the teardown because a failed ASSERT leaves the test at once.
  ASSERT_GT(frame.width, 0);
  auto at = [&](int x, int y) {
    const glm::u8vec4 p = frame.At(x, y);
    return std::vector<int>{p.r, p.g, p.b};
  };
  // In a 160 x 240 frame this samples (40, 60), inside the square that ends at (80, 120); the next
  // check samples (120, 180), outside it.
  EXPECT_EQ(at(frame.width / 4, frame.height / 4), (std::vector<int>{255, 0, 0})) << "the hook's square";
  EXPECT_EQ(at(frame.width * 3 / 4, frame.height * 3 / 4), (std::vector<int>{0, 0, 255})) << "the camera's clear";
}

}  // namespace
