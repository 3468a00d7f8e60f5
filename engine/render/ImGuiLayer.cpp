// The ImGui context, its fonts and its OpenGL 3 renderer.
#include "engine/render/ImGuiLayer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"

namespace engine {
namespace {

// The context current before a call, put back after it: several worlds (and
// so several layers) may exist, and ImGui keeps one current context globally.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* context) : previous(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous;
};

}  // namespace

ImGuiLayer::ImGuiLayer() = default;

ImGuiLayer::~ImGuiLayer() { Detach(); }

ImGuiLayer::HookId ImGuiLayer::AddDrawHook(DrawHook hook, Condition drawsWhen) {
  const HookId id = nextHook++;
  hooks.emplace_back(id, std::move(hook));
  if (drawsWhen) conditions.emplace(id, std::move(drawsWhen));
  return id;
}

void ImGuiLayer::RemoveDrawHook(HookId id) {
  std::erase_if(hooks, [id](const auto& entry) { return entry.first == id; });
  conditions.erase(id);
}

bool ImGuiLayer::WantsFrame() const {
  return std::any_of(hooks.begin(), hooks.end(), [this](const auto& entry) {
    const auto condition = conditions.find(entry.first);
    return condition == conditions.end() || condition->second();
  });
}

void ImGuiLayer::Begin() {
  if (context) Detach();
  context = ImGui::CreateContext();
  ContextScope scope(context);
  ImGuiIO& io = ImGui::GetIO();
  // No settings or log files: the layer is drawn by tools and readouts, not kept.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  const ImGuiKey_ mapped[] = {ImGuiKey_Backspace, ImGuiKey_Delete, ImGuiKey_LeftArrow, ImGuiKey_RightArrow,
                              ImGuiKey_Home,      ImGuiKey_End,    ImGuiKey_Enter,     ImGuiKey_Tab};
  for (int i = 0; i < int(std::size(mapped)); ++i) io.KeyMap[mapped[i]] = i;
}

bool ImGuiLayer::AttachGl(bool gles) {
  Begin();
  ContextScope scope(context);
  if (!ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core")) {
    Debug::LogWarning("Immediate-mode drawing is off: the OpenGL 3 renderer of ImGui could not start");
    ImGui::DestroyContext(context);
    context = nullptr;
    return false;
  }
  hasRenderer = true;
  return true;
}

void ImGuiLayer::AttachWithoutRenderer() {
  Begin();
  hasRenderer = false;
}

void ImGuiLayer::Detach() {
  if (!context) return;
  {
    ContextScope scope(context);
    if (hasRenderer) ImGui_ImplOpenGL3_Shutdown();
  }
  ImGui::DestroyContext(context);
  context = nullptr;
  hasRenderer = false;
  rendererStarted = false;
  drewFrame = false;
  wantsPointer = wantsKeyboard = false;
  fonts.clear();
}

void ImGuiLayer::Abandon() {
  if (!context) return;
  {
    ContextScope scope(context);
    // The renderer's GL names cannot be deleted without their context; its
    // record goes with them rather than being shut down against no context.
    ImGui::GetIO().BackendRendererUserData = nullptr;
    ImGui::GetIO().BackendRendererName = nullptr;
  }
  ImGui::DestroyContext(context);
  context = nullptr;
  hasRenderer = false;
  rendererStarted = false;
  drewFrame = false;
  fonts.clear();
}

void ImGuiLayer::BuildFonts() {
  ImGuiIO& io = ImGui::GetIO();
  if (!wantedSizes.empty() || !io.Fonts->IsBuilt()) {
    std::vector<int> sizes = std::move(wantedSizes);
    wantedSizes.clear();
    for (const auto& [size, font] : fonts) sizes.push_back(size);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    // The renderer makes its font texture with its other GL objects on its
    // first frame; only a rebuild after that replaces the texture here.
    const bool replaceTexture = hasRenderer && rendererStarted;
    if (replaceTexture) ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts->Clear();
    fonts.clear();
    io.Fonts->AddFontDefault();  // the first font is the widgets' default
    const auto face = ui::FontLibrary::FallbackFace();
    std::error_code error;
    const bool haveFile = face && std::filesystem::is_regular_file(face->file, error);
    for (const int size : sizes) {
      ImFontConfig config;
      config.SizePixels = float(size);
      config.FontNo = face ? face->index : 0;
      ImFont* font = haveFile ? io.Fonts->AddFontFromFileTTF(face->file.c_str(), float(size), &config) : nullptr;
      // ImGui's own font scaled up: blocky, but the text still shows.
      fonts[size] = font ? font : io.Fonts->AddFontDefault(&config);
    }
    io.Fonts->Build();
    if (replaceTexture) ImGui_ImplOpenGL3_CreateFontsTexture();
  }
}

ImFont* ImGuiLayer::Font(float pixelSize) {
  const int size = std::max(1, int(std::lround(pixelSize)));
  if (const auto it = fonts.find(size); it != fonts.end()) return it->second;
  if (std::find(wantedSizes.begin(), wantedSizes.end(), size) == wantedSizes.end()) wantedSizes.push_back(size);
  ImFont* nearest = nullptr;
  int distance = 0;
  for (const auto& [baked, font] : fonts) {
    if (!nearest || std::abs(baked - size) < distance) {
      nearest = font;
      distance = std::abs(baked - size);
    }
  }
  return nearest ? nearest : ImGui::GetFont();
}

void ImGuiLayer::DrawFrame(glm::ivec2 size, float deltaTime, const ImGuiPointerState& pointer) {
  if (!context || hooks.empty() || size.x <= 0 || size.y <= 0) return;
  ContextScope scope(context);
  BuildFonts();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(size.x), float(size.y));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;  // ImGui refuses a frame of no time
  io.MousePos = ImVec2(pointer.position.x, pointer.position.y);
  io.MouseDown[0] = pointer.down;
  for (int i = 0; i < int(ImGuiEditKey::Ctrl); ++i) io.KeysDown[i] = pointer.keys[i];
  io.KeyCtrl = pointer.keys[int(ImGuiEditKey::Ctrl)];
  io.KeyShift = pointer.keys[int(ImGuiEditKey::Shift)];
  if (!pointer.text.empty()) io.AddInputCharactersUTF8(pointer.text.c_str());
  if (hasRenderer) {
    ImGui_ImplOpenGL3_NewFrame();
    rendererStarted = true;
  }
  ImGui::NewFrame();
  // A hook may add or remove hooks: each one runs only while it is still registered.
  std::vector<HookId> order;
  order.reserve(hooks.size());
  for (const auto& entry : hooks) order.push_back(entry.first);
  for (const HookId id : order) {
    const auto it = std::find_if(hooks.begin(), hooks.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == hooks.end()) continue;
    const DrawHook hook = it->second;
    // A failing hook must not leave the frame half built: ImGui would refuse the next one.
    try {
      hook(*this);
    } catch (const std::exception& error) {
      Debug::LogError(fmt::format("An immediate-mode draw hook failed: {}", error.what()));
    }
  }
  ImGui::Render();
  drewFrame = true;
  wantsPointer = io.WantCaptureMouse;
  wantsKeyboard = io.WantTextInput;
  if (hasRenderer) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

const ImDrawData* ImGuiLayer::LastDrawData() const {
  if (!context || !drewFrame) return nullptr;
  ContextScope scope(context);
  return ImGui::GetDrawData();
}

}  // namespace engine
