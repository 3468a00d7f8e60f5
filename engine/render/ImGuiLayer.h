// Immediate-mode drawing on Dear ImGui over the finished frame. Components add
// draw hooks; once a frame, after the cameras and the UI stage, the render
// system starts an ImGui frame at the render resolution, runs every hook in
// the order they were added and draws what they made into the frame, so
// screenshots show it too.
//
// Without GL (headless runs, most tests) nothing runs: hooks stay registered
// and their components go on updating. AttachWithoutRenderer builds the frames
// on the CPU alone, so a test can read what would be drawn (LastDrawData).
//
// Fonts are baked at the pixel sizes asked for (Font); a size first asked for
// inside a frame is served from the nearest baked size until the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct ImDrawData;
struct ImFont;
struct ImGuiContext;

namespace engine {

// The keys that text fields edit with.
enum class ImGuiEditKey { Backspace, Delete, Left, Right, Home, End, Enter, Tab, Ctrl, Shift, Count };

// What the frame's widgets see of the pointer, in render pixels, y down, and
// of the keyboard: the text typed since the last frame and the editing keys held.
struct ImGuiPointerState {
  glm::vec2 position{-1.0f};
  bool down = false;
  std::string text;
  bool keys[int(ImGuiEditKey::Count)] = {};
};

class ImGuiLayer {
 public:
  using DrawHook = std::function<void(ImGuiLayer&)>;
  using HookId = std::uint64_t;

  ImGuiLayer();
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // A hook with a condition counts only while the condition holds: with no
  // hook that counts, the renderer starts no ImGui frame at all (no fonts,
  // no GL objects of its own).
  using Condition = std::function<bool()>;
  HookId AddDrawHook(DrawHook hook, Condition drawsWhen = {});
  void RemoveDrawHook(HookId id);
  bool HasDrawHooks() const { return !hooks.empty(); }
  bool WantsFrame() const;

  // The GL context must be current here, in every DrawFrame and in Detach.
  // False (with the reason logged) when the GL side cannot start.
  bool AttachGl(bool gles);
  void AttachWithoutRenderer();
  void Detach();
  // Forgets the context when its GL context is already gone (nothing is deleted).
  void Abandon();
  bool Attached() const { return context != nullptr; }

  // One frame of size pixels: nothing when detached or when no hook is registered.
  void DrawFrame(glm::ivec2 size, float deltaTime, const ImGuiPointerState& pointer = {});
  // Whether the last frame's widgets took the pointer (it was over a window)
  // or the keyboard (a text field was being edited); the scene under them
  // should then leave that input alone.
  bool WantsPointer() const { return wantsPointer; }
  bool WantsKeyboard() const { return wantsKeyboard; }
  // What the last frame made; null before the first frame or when detached.
  const ImDrawData* LastDrawData() const;

  // Only inside a draw hook: the font baked nearest to pixelSize (baked exactly
  // from the next frame on), or ImGui's own font when no font file is found.
  ImFont* Font(float pixelSize);

 private:
  void Begin();
  void BuildFonts();

  std::vector<std::pair<HookId, DrawHook>> hooks;
  std::map<HookId, Condition> conditions;
  HookId nextHook = 1;
  ImGuiContext* context = nullptr;
  bool hasRenderer = false;
  bool rendererStarted = false;  // the renderer made its GL objects (on its first frame)
  bool drewFrame = false;
  bool wantsPointer = false;
  bool wantsKeyboard = false;
  std::map<int, ImFont*> fonts;  // by pixel size
  std::vector<int> wantedSizes;  // asked for and not baked yet
};

}  // namespace engine
