/*
 * Keeps a private camera, a render texture and an image in step with the component's presence on
 * the stage. OnConstructed builds them and registers a ticker. Each Tick compares the state found
 * by IsOnStage with the remembered onStage flag, runs the matching handler on a change and then
 * draws. LoadModel hangs the model under the node tree that Render hands to the camera, and
 * Release sets the flag that ends the ticking.
 */
#include "framework/ui/UIWidgetModelViewerRTT.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIStage.h"
#include "framework/ui/ModelViewerCamera.h"

namespace TamberGameFramework {

namespace {
// The false keeps the local pose, so a new node moves along with its parent instead of staying at
// the world origin.
engine::SceneObject* MakeNode(const std::string& name, engine::Transform& parent) {
  engine::SceneObject* node = engine::SceneObject::Create(name);
  node->GetTransform().SetParent(&parent, false);
  return node;
}
}  // namespace

void UIWidgetModelViewerRTT::OnConstructed() {
  UIWidgetModelViewer::OnConstructed();
  // The image has to exist before MakeRenderTexture, which assigns the texture to it without a
  // check.
  renderImage = std::make_shared<engine::ui::UIRenderImage>();
  renderImage->SetName("RenderImage");
  const glm::vec4 rect = HolderRect();
  renderImage->SetXY(rect.x, rect.y);
  renderImage->SetSize(rect.z, rect.w);
  AddChild(renderImage);
  MakeRenderTexture();
  // The camera stands 10000 units up the y axis and the view nodes hang under it, away from
  // whatever lies near the world origin.
  engine::SceneObject* camera =
      ModelViewerCamera::Create("RenderCamera", {0.0f, 10000.0f, 0.0f}, engine::CameraClearFlags::SolidColor);
  cameraObject = camera;
  engine::SceneObject* root = MakeNode("UIWidgetModelViewerRTT", camera->GetTransform());
  viewRoot = root;
  modelRoot = MakeNode("ModelRoot", root->GetTransform());
  backgroundRoot = MakeNode("Background", root->GetTransform());
  if (engine::ui::UIStage* stage = engine::ui::UIStage::Current()) {
    stage->AddTicker(std::static_pointer_cast<engine::ui::ITicker>(
        std::static_pointer_cast<UIWidgetModelViewerRTT>(shared_from_this())));
  }
}

// The size is read at the moment of the call with fractions dropped, so a component 300.7 wide
// gets a texture 300 wide. A later resize shows only once the texture is made again, after a leave
// and return to the stage.
void UIWidgetModelViewerRTT::MakeRenderTexture() {
  renderTexture = std::make_shared<engine::RenderTexture>(int(Width()), int(Height()), 24);
  renderTexture->SetFilterMode(engine::FilterMode::Bilinear);
  renderImage->SetTexture(renderTexture);
}

engine::Camera* UIWidgetModelViewerRTT::RenderCamera() const {
  engine::SceneObject* object = cameraObject.Get();
  return object ? object->GetComponent<engine::Camera>() : nullptr;
}

// The base call fills modelObject, so the re-parenting has to follow it; an empty reference leaves
// nothing to move.
void UIWidgetModelViewerRTT::LoadModel(const std::string& modelName, const std::string& packageName) {
  UIWidgetModelViewer::LoadModel(modelName, packageName);
  engine::SceneObject* model = modelObject.Get();
  if (model && modelRoot) model->GetTransform().SetParent(&modelRoot->GetTransform(), false);
}

// On the stage means that the topmost ancestor is the stage's own root and the component is
// effectively visible, so hiding it counts as leaving.
bool UIWidgetModelViewerRTT::IsOnStage() const {
  if (IsDisposed()) return false;
  const engine::ui::UIElement* top = this;
  while (top->Parent()) top = top->Parent();
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  return stage && top == &stage->Root() && EffectiveVisible();
}

bool UIWidgetModelViewerRTT::Tick(float /*dt*/) {
  // This check comes first because Release drops the image, which remaking the texture would need.
  if (released) return false;
  const bool now = IsOnStage();
  if (now && !onStage) OnAddedToStage();
  if (!now && onStage) OnRemovedFromStage();
  // OnAddedToStage has already set the flag, so a component that enters is drawn within the same
  // tick.
  if (onStage) Render();
  return true;
}

void UIWidgetModelViewerRTT::OnAddedToStage() {
  onStage = true;
  // The first entry uses the texture from OnConstructed; later entries need a new one, since
  // leaving the stage dropped it.
  if (!renderTexture) MakeRenderTexture();
  if (engine::SceneObject* camera = cameraObject.Get()) camera->SetActive(true);
}

void UIWidgetModelViewerRTT::OnRemovedFromStage() {
  onStage = false;
  renderTexture.reset();
  if (renderImage) renderImage->SetTexture(nullptr);
  if (engine::SceneObject* camera = cameraObject.Get()) camera->SetActive(false);
}

void UIWidgetModelViewerRTT::Render() {
  engine::Camera* camera = RenderCamera();
  engine::World* world = engine::World::CurrentOrNull();
  engine::RenderSystem* renderer = world ? world->GetSystem<engine::RenderSystem>() : nullptr;
  if (!camera || !renderTexture || !renderer || !viewRoot) return;
  // The target is set on every draw because the texture may have been remade since the last one.
  camera->SetTargetTexture(renderTexture);
  // Clearing to zero alpha leaves the pixels that the model does not cover transparent.
  renderer->Clear(renderTexture, {0, 0, 0, 0});
  ModelViewerCamera::RenderIsolated(*cameraObject, *viewRoot);
}

void UIWidgetModelViewerRTT::Release() {
  released = true;
  if (engine::SceneObject* camera = cameraObject.Get()) engine::SceneObject::Destroy(camera);
  cameraObject.Reset();
  renderTexture.reset();
  if (renderImage) {
    // The image leaves its parent before it is disposed, and the base class releases its own part
    // last.
    if (renderImage->Parent()) renderImage->Parent()->RemoveChild(renderImage.get());
    renderImage->Dispose();
    renderImage.reset();
  }
  UIWidgetModelViewer::Release();
}

}  // namespace TamberGameFramework
