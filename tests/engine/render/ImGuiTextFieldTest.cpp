// Text fields on the immediate-mode layer: typed text and the editing keys
// reach them, and the layer says when its widgets hold the keyboard or the
// pointer so the scene below leaves that input alone.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/ImGuiLayer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ImGuiEditKey;
using engine::ImGuiLayer;
using engine::ImGuiPointerState;

TEST(ImGuiTextField, TakesTypedTextAndBackspaceAndHoldsTheKeyboardWhileEdited) {
  ImGuiLayer layer;
  layer.AttachWithoutRenderer();
  char buffer[32] = "13";
  bool focus = true;
  layer.AddDrawHook([&](ImGuiLayer&) {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({200, 100});
    ImGui::Begin("panel");
    if (focus) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("Width", buffer, sizeof(buffer));
    ImGui::End();
  });
  ImGuiPointerState state;
  state.position = {50, 50};
  layer.DrawFrame({400, 300}, 0.016f, state);  // focus arrives, with all the text selected
  focus = false;
  layer.DrawFrame({400, 300}, 0.016f, state);
  const auto tap = [&](ImGuiEditKey key) {
    state.keys[int(key)] = true;
    layer.DrawFrame({400, 300}, 0.016f, state);
    state.keys[int(key)] = false;
    layer.DrawFrame({400, 300}, 0.016f, state);
  };
  tap(ImGuiEditKey::End);
  state.keys[int(ImGuiEditKey::Backspace)] = true;
  layer.DrawFrame({400, 300}, 0.016f, state);
  state.keys[int(ImGuiEditKey::Backspace)] = false;
  layer.DrawFrame({400, 300}, 0.016f, state);
  state.text = "7";
  layer.DrawFrame({400, 300}, 0.016f, state);
  state.text.clear();
  layer.DrawFrame({400, 300}, 0.016f, state);
  EXPECT_EQ(std::string(buffer), "17");
  EXPECT_TRUE(layer.WantsKeyboard());
  EXPECT_TRUE(layer.WantsPointer()) << "the pointer is over the panel";
  state.position = {350, 250};
  state.down = true;  // a click beside the panel takes the focus off the field
  layer.DrawFrame({400, 300}, 0.016f, state);
  state.down = false;
  layer.DrawFrame({400, 300}, 0.016f, state);
  layer.DrawFrame({400, 300}, 0.016f, state);
  EXPECT_FALSE(layer.WantsKeyboard());
  EXPECT_FALSE(layer.WantsPointer());
}

TEST(ImGuiTextField, TypedTextIsReadForOneFrame) {
  testing_support::TestWorld tw;
  auto& input = engine::Input::Current();
  input.TextInput("ab");
  input.TextInput("c");
  EXPECT_EQ(input.TypedText(), "");
  tw.Step();
  EXPECT_EQ(input.TypedText(), "abc");
  tw.Step();
  EXPECT_EQ(input.TypedText(), "");
}

}  // namespace
