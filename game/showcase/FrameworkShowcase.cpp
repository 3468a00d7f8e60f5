/*
 * Runs a demonstration scene that puts the framework's table, actor, joystick, blur, model viewer
 * and drag-and-drop parts to work in one view. OnStart builds the view first, and every later step
 * looks up its elements there by name; without a view nothing else is set up and Update does
 * nothing. Callbacks from the widgets and the animation only change counters, the steering vector
 * or the table, and Update moves the rover and rewrites the log from that state each frame.
 * OnRelease takes the parts down before it drops the view they belong to.
 */
#include "game/showcase/FrameworkShowcase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/UIPackageAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ContentScaler.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIStage.h"
#include "framework/actors/AudioAgent.h"
#include "framework/actors/EffectAgent.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIWidgetDragDropManager.h"
#include "game/shared/SkinConfig.h"
#include "services/audio/AudioManager.h"

namespace huebox {

using TamberGameFramework::ConfigFiles;

namespace {
constexpr const char* kPackagePath = "AssetBundles/UIs/FrameworkShowcase";
constexpr float kRoverSpeed = 3.0f;
constexpr glm::vec2 kRoverMin{-3.0f, 0.6f}, kRoverMax{3.0f, 2.6f};
}  // namespace

// Names missing from the scene data keep the defaults already in the fields.
void FrameworkShowcase::Deserialize(const nlohmann::json& properties) {
  MonoExtension::Deserialize(properties);
  actorName = properties.value("actor", actorName);
  roverName = properties.value("rover", roverName);
  backdropCameraName = properties.value("backdropCamera", backdropCameraName);
}

void FrameworkShowcase::OnStart() {
  TamberGameFramework::AudioManager::Get();  // sound effects of the agents go through it
  // The stage comes first because the view is created from the package and the widget classes
  // registered there.
  SetUpStage();
  BuildView();
  if (!view) return;
  LoadTable();
  SetUpActor();
  SetUpJoystick();
  SetUpBlurs();
  SetUpViewers();
  SetUpDragAndDrop();
  SetUpDemo();
  ShowEvents();
}

// --- the UI ---

void FrameworkShowcase::SetUpStage() {
  engine::ui::UIConfig::SetDefaultFont("Microsoft YaHei");
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  engine::SceneObject* stageObject = stage->GetSceneObject();
  auto* scaler = stageObject->GetComponent<engine::ui::ContentScaler>();
  // The stage may already carry a scaler from elsewhere, which is then reconfigured rather than
  // doubled.
  if (!scaler) scaler = stageObject->AddComponent<engine::ui::ContentScaler>();
  scaler->SetDesignResolution(720, 1280);
  scaler->SetScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
  scaler->SetScreenMatchMode(engine::ui::ScreenMatchMode::MatchWidthOrHeight);
  // The package is loaded only if it is not registered yet, so starting the showcase again reuses
  // it.
  if (!engine::UIPackageAsset::GetPackage(kPackagePath)) {
    if (auto package = engine::Resources::Load<engine::UIPackageAsset>(kPackagePath)) {
      engine::UIPackageAsset::AddPackage(kPackagePath, std::move(package));
    }
  }
  // Both viewer classes must be registered before BuildView creates the view. Otherwise the
  // elements would be built as ordinary components and the casts in SetUpViewers would yield null.
  engine::ui::UIPackage::SetPackageItemExtension("ui://FrameworkShowcase/RttViewer", [] {
    return std::make_shared<TamberGameFramework::UIWidgetModelViewerRTT>();
  });
  engine::ui::UIPackage::SetPackageItemExtension("ui://FrameworkShowcase/GoViewer", [] {
    return std::make_shared<TamberGameFramework::UIWidgetModelViewerGoWrapper>();
  });
}

void FrameworkShowcase::BuildView() {
  view = engine::ui::UIPackage::CreateObject(kPackage, "ShowcaseView");
  if (!view || view->NumChildren() == 0) {
    engine::Debug::LogError("#FrameworkShowcase::BuildView, the UI package FrameworkShowcase is missing");
    // An object without children counts as a failure too. Clearing it lets the later tests of view
    // treat both cases alike.
    view.reset();
    return;
  }
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  view->SetSize(stage->RootWidth(), stage->RootHeight());
  stage->AttachPanel(view, 10);
}

engine::ui::UIText* FrameworkShowcase::Text(const std::string& name) const {
  return view ? view->GetChildAs<engine::ui::UIText>(name) : nullptr;
}

engine::ui::UIButton* FrameworkShowcase::Button(const std::string& name) const {
  return view ? view->GetChildAs<engine::ui::UIButton>(name) : nullptr;
}

// --- the configuration table and the models made from it ---

ShowcaseItemTable* FrameworkShowcase::Items() const {
  // Null until the table has been loaded. The check by type name comes first, so GetConfigFile is
  // asked only for a table that is there.
  ConfigFiles* files = ConfigFiles::Get();
  return files && files->ContainsConfigFile(TamberGameFramework::ShortTypeName<ShowcaseItemTable>()) ? files->GetConfigFile<ShowcaseItemTable>() : nullptr;
}

std::string FrameworkShowcase::WrittenTablePath() const {
  return (engine::Application::PersistentDataPath() / "Configs" / "ShowcaseItems.csv").string();
}

void FrameworkShowcase::LoadTable() {
  ConfigFiles* files = ConfigFiles::Get();
  // A table loaded earlier is kept together with the counts that drops have changed in it.
  if (!Items()) {
    // The command is queued and the loop then runs commands until none is left, so the table is
    // ready before the next statement reads it, at the price of blocking this frame.
    files->AddConfigCommand<ShowcaseItemTable>(ShowcaseItemTable::kAssetName);
    while (!files->IsConfigFilesFinished()) files->ExecOneCommand();
  }
  for (const auto& item : files->GetAllConfigItems<ShowcaseItemTable, ShowcaseItemConfig>()) {
    // Each row becomes an owned model that carries the row's ID and starts with its count. OnDrop
    // later finds the model by that ID.
    auto model = TamberGameFramework::ModelBase::CreateDummy(1, item);
    model->UniqueId = item->ID;
    model->UpdateCount(item->count);
    // An ID the user already owns keeps its existing model, and the new one is discarded.
    if (!user.HasModel<TamberGameFramework::ModelBase>(item->ID)) {
      user.AddModel<TamberGameFramework::ModelBase>(item->ID, std::move(model));
    }
  }
  ShowTable();
}

void FrameworkShowcase::ShowTable() {
  ShowcaseItemTable* table = Items();
  engine::ui::UIText* text = Text("items");
  if (!table || !text) return;
  std::string lines;
  for (const auto& item : table->GetAllConfigItems<ShowcaseItemConfig>()) {
    // A row with ID 3, name Gem, count 2 and price 5 prints as "#3  Gem  ×2  (5 each)".
    lines += fmt::format("#{}  {}  ×{}  ({} each)\n", item->ID, item->name, item->count, item->price);
  }
  lines += fmt::format("{} owned models; drops: {}", user.GetAllModels<TamberGameFramework::ModelBase>().size(), drops);
  text->SetText(lines);
}

void FrameworkShowcase::OnDrop(const std::string& itemName) {
  ShowcaseItemTable* table = Items();
  if (!table) return;
  // The payload carries only a name, so the row is searched by it. A name without a row changes
  // nothing, not even the drop counter.
  auto item = table->GetConfigItemWithFilter<ShowcaseItemConfig>(
      [&](const ShowcaseItemConfig& i) { return i.name == itemName; });
  if (!item) return;
  ++drops;
  // The row in the loaded table and the owned model are raised together, which keeps the two
  // counts in step.
  ++item->count;
  if (auto* model = user.GetModel<TamberGameFramework::ModelBase>(item->ID)) model->AddCount(1);
  // Written back and read again, so what the list shows is what the file holds.
  if (table->SaveToFile(WrittenTablePath())) {
    std::ifstream in(WrittenTablePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A separate table parses the file, so the loaded one is not replaced and only this row's
    // count is taken over. If saving fails, the count raised in memory stands.
    ShowcaseItemTable written;
    written.ParseFromPureText(text.str());
    if (auto back = written.GetConfigItem<ShowcaseItemConfig>(item->ID)) item->count = back->count;
  }
  if (auto* target = view->GetChildAs<engine::ui::UIComponent>("drop_target")) {
    if (auto* label = target->GetChildAs<engine::ui::UIText>("label")) {
      label->SetText(fmt::format("{} delivered: table now holds {}", itemName, item->count));
    }
  }
  ShowTable();
}

// --- the actor ---

void FrameworkShowcase::SetUpActor() {
  engine::SceneObject* object = engine::SceneObject::Find(actorName);
  // Without the actor animationAgent stays null, which Update and ShowEvents both check.
  if (!object) return;
  auto* a = object->GetComponent<TamberGameFramework::Actor>();
  if (!a) a = object->AddComponent<TamberGameFramework::Actor>();
  actor = a;
  animationAgent = a->AddAgent<TamberGameFramework::AnimationAgent>();
  auto* effects = a->AddAgent<TamberGameFramework::EffectAgent>();
  auto* audio = a->AddAgent<TamberGameFramework::AudioAgent>();
  using TamberGameFramework::CAMERA_EFFECT;
  using TamberGameFramework::FUNCTION_CALL;
  // The part before the # selects the callback registered below, and the part after it arrives
  // there as stringParameter. Both names must match exactly for the effect to appear.
  animationAgent->AddAnimationEvent("Hop", 0.3f, "SpawnFx#Fx/PlayerFx", FUNCTION_CALL);
  animationAgent->AddAnimationEvent("Hop", 0.3f, "PlaySfx#Audios/Sfx/bomb", FUNCTION_CALL);
  animationAgent->AddAnimationEvent("Bob", 0.5f, "Beat", FUNCTION_CALL);
  animationAgent->AddAnimationEvent("Bob", 0.0f, "Shake", CAMERA_EFFECT);  // taken by the agent, no callback
  animationAgent->RegisterEventCallback("SpawnFx", [this, effects](engine::AnimationEvent& evt) {
    TamberGameFramework::EffectActor* effect = effects->CreateEffect(evt.stringParameter, "fx.assetbundle");
    // Only effects that were really created are counted and scheduled for recycling.
    if (!effect) return;
    ++effectsSpawned;
    // The effect goes back after two seconds. It is held weakly because it may be destroyed before
    // then, and a plain pointer would dangle.
    DelayTimeAction(
        [effects, e = engine::WeakRef<TamberGameFramework::EffectActor>(effect)] { effects->RecycleEffect(e.Get()); },
        2.0f);
  });
  animationAgent->RegisterEventCallback("PlaySfx", [this, audio](engine::AnimationEvent& evt) {
    audio->PlaySfx(evt.stringParameter, "audios.assetbundle");
    // Counts the requests made, whatever PlaySfx does with them.
    ++soundsPlayed;
  });
  animationAgent->RegisterEventCallback("Beat", [this](engine::AnimationEvent&) { ++beats; });
}

// --- the joystick and the rover it steers ---

void FrameworkShowcase::SetUpJoystick() {
  rover = engine::SceneObject::Find(roverName);
  // The widget needs shared ownership of the native element. If the child is missing or is not a
  // component, the joystick is left out and the steering stays as it was.
  auto native = std::dynamic_pointer_cast<engine::ui::UIComponent>(view->ShareChild(view->GetChild("joystick")));
  if (!native) return;
  joystick = TamberGameFramework::UIWidgetJoystick::From(native);
  auto steer = [this](float x, float y, float strength, TamberGameFramework::UIWidgetJoystick*) {
    const glm::vec2 d(x, y);
    // The direction is made unit length and scaled by a strength of at most 1: (3, 4) at strength
    // 0.5 gives (0.3, 0.4). Normalising a zero vector would produce NaN, which would then spread
    // into the rover's position.
    steering = glm::length(d) > 0.0f ? glm::normalize(d) * std::min(strength, 1.0f) : glm::vec2(0.0f);
  };
  // The end of a touch uses the same function, so the steering takes the values reported at
  // release.
  joystick->SetMoveCallback(steer)->SetEndCallback(steer);
}

// --- the blurs ---

void FrameworkShowcase::SetUpBlurs() {
  panelBlur = std::make_unique<TamberGameFramework::WidgetBlurFilter>();
  panelBlur->blurSize = 1.5f;
  panelBlur->duration = 1.0f;
  // Play needs its target, so the panel is assigned first.
  panelBlur->SetTarget(view->GetChild("blur_panel"));
  panelBlur->Play();
  if (engine::ui::UIButton* toggle = Button("blur_toggle")) {
    // Set before the listener is added, so showing the initial state cannot start the blur a
    // second time.
    toggle->SetSelected(true);
    toggle->SetTitle("ON");
    toggle->AddChangeListener([this](engine::ui::UIButton& b) {
      b.SetTitle(b.Selected() ? "ON" : "OFF");
      if (b.Selected()) {
        panelBlur->Play();
      } else {
        panelBlur->PlayReverse();
      }
    });
  }
  engine::SceneObject* camera = engine::SceneObject::Find(backdropCameraName);
  // Without the backdrop camera its toggle gets no title and no listener; the panel blur above
  // works on its own.
  if (!camera) return;
  auto* blur = camera->AddComponent<TamberGameFramework::CameraBlurEffect>();
  blur->BlurSize = 1.5f;
  backdropBlur = blur;
  if (engine::ui::UIButton* toggle = Button("camera_toggle")) {
    toggle->SetSelected(true);
    toggle->SetTitle("ON");
    toggle->AddChangeListener([this](engine::ui::UIButton& b) {
      b.SetTitle(b.Selected() ? "ON" : "OFF");
      // Looked up on each change, because the camera and its effect may go away while the button
      // is still there.
      if (auto* effect = backdropBlur.Get()) effect->SetEnabled(b.Selected());
    });
  }
}

// --- the model viewers ---

void FrameworkShowcase::SetUpViewers() {
  SkinConfig* skins = SkinConfig::Get();
  // An empty palette means Init has not run. It is called only then, because it re-seeds the
  // shared random generator.
  if (skins->GetColors(eSkinCategories::PLAYER).empty()) skins->Init();
  const engine::Color color = skins->GetSkinColor(eSkinCategories::PLAYER, 1.0f);
  // The colour is captured by value, so the models keep the one chosen when the showcase started.
  // A model without a renderer or material stays as loaded.
  auto paint = [color](engine::SceneObject* model) {
    if (auto* renderer = model->GetComponent<engine::Renderer>()) {
      if (auto material = renderer->GetMaterial()) material->SetColor(color);
    }
  };
  rttViewer = std::dynamic_pointer_cast<TamberGameFramework::UIWidgetModelViewerRTT>(
      view->ShareChild(view->GetChild("rtt_viewer")));
  goViewer = std::dynamic_pointer_cast<TamberGameFramework::UIWidgetModelViewerGoWrapper>(
      view->ShareChild(view->GetChild("go_viewer")));
  if (rttViewer) {
    // The callback is set before LoadModel, so a model that is ready at once is painted as well.
    rttViewer->OnModelLoaded = paint;
    rttViewer->LoadModel("Objects/ShowcaseCube", "objects.assetbundle");
    rttViewer->SetPosition({0.0f, 0.0f, 100.0f});
  }
  if (goViewer) {
    goViewer->OnModelLoaded = paint;
    goViewer->LoadModel("Objects/ShowcaseCube", "objects.assetbundle");
  }
  // The casts give both viewers one common type for the list. A viewer that was not found stays
  // null and is skipped.
  for (TamberGameFramework::UIWidgetModelViewer* viewer :
       {static_cast<TamberGameFramework::UIWidgetModelViewer*>(rttViewer.get()),
        static_cast<TamberGameFramework::UIWidgetModelViewer*>(goViewer.get())}) {
    if (!viewer) continue;
    viewer->SetScale(glm::vec3(22.0f));
    viewer->SetRotation({-25.0f, 30.0f, 0.0f});
  }
}

// --- drag and drop ---

void FrameworkShowcase::SetUpDragAndDrop() {
  dragAgent = engine::ui::UIPackage::CreateObject(kPackage, "DragAgent");
  // The agent is part of the view, while the manager is shared, which is why OnRelease has to
  // clear it there.
  view->AddChild(dragAgent);
  auto* manager = TamberGameFramework::UIWidgetDragDropManager::inst();
  manager->SetDragAgent(dragAgent);
  if (engine::ui::UIElement* gem = view->GetChild("gem")) {
    gem->TouchHooks().touchBegin.Add([gem](engine::ui::TouchEvent& event) {
      // The payload must be a std::string object. The drop handler casts to exactly that type, and
      // a plain character pointer would be ignored.
      TamberGameFramework::UIWidgetDragDropManager::inst()->StartDrag(gem, std::string("Gem"), event.touchId);
    });
  }
  if (engine::ui::UIElement* target = view->GetChild("drop_target")) {
    target->TouchHooks().drop.Add([this](const std::any& payload) {
      // The pointer form of any_cast returns null for another type instead of throwing, so foreign
      // payloads are passed over.
      if (const auto* name = std::any_cast<std::string>(&payload)) OnDrop(*name);
    });
  }
}

void FrameworkShowcase::SetUpDemo() {
  const engine::ui::UIElement* stick = view->GetChild("joystick");
  const engine::ui::UIElement* gem = view->GetChild("gem");
  const engine::ui::UIElement* target = view->GetChild("drop_target");
  // Each entry points straight at elements of the view, so it is added only when they exist and is
  // valid only as long as the view. Update stops advancing the entries once the view is gone.
  if (stick) demo.Add({7, 0.3f, 1.0f, stick, {0, 0}, stick, {62, -48}, 2.6f});
  if (gem && target) demo.Add({8, 0.45f, 1.25f, gem, {0, 0}, target, {0, 0}, 1.35f});
}

// --- every frame ---

void FrameworkShowcase::ShowEvents() {
  engine::ui::UIText* log = Text("event_log");
  if (!log) return;
  const auto* animator = animationAgent ? animationAgent->GetAnimator() : nullptr;
  // The joystick values are printed with a sign and two decimals, so 0.5 shows as +0.50. A dash
  // stands for the state when there is no animator.
  log->SetText(fmt::format(
      "OnAnimationEvent → SpawnFx(Fx/PlayerFx) ×{} · PlaySfx(bomb) ×{} · Beat ×{}\n"
      "state {} · joystick ({:+.2f}, {:+.2f})",
      effectsSpawned, soundsPlayed, beats, animator ? animator->CurrentStateName() : "-", steering.x, steering.y));
}

void FrameworkShowcase::Update() {
  if (!view) return;
  const float dt = engine::Time::DeltaTime();
  elapsed += dt;
  if (!demo.Done()) demo.Advance(elapsed);
  if (auto* a = actor.Get()) a->Tick(dt);
  if (animationAgent && elapsed >= nextHop) {
    animationAgent->SetTrigger("Hop");
    // Adding the interval to the planned time, not to the current one, keeps the rhythm from
    // drifting. After a long pause the missed hops are triggered one per frame until the plan has
    // caught up.
    nextHop += kHopInterval;
  }
  if (engine::SceneObject* r = rover.Get()) {
    engine::Transform& t = r->GetTransform();
    // The steering is at most 1 long, so the rover moves at most 3 units a second. With (0.3, 0.4)
    // and a frame of 0.02 seconds it moves by (0.018, 0.024).
    glm::vec3 p = t.Position() + glm::vec3(steering * kRoverSpeed * dt, 0.0f);
    // Each axis is limited separately, so a rover pushed against one edge still slides along it.
    p.x = std::clamp(p.x, kRoverMin.x, kRoverMax.x);
    p.y = std::clamp(p.y, kRoverMin.y, kRoverMax.y);
    t.SetPosition(p);
    // Full steering to the right turns the rover by 180 degrees a second, negative about z and
    // therefore clockwise. The turning follows the steering, so it goes on at the edge too.
    t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0.0f, 0.0f, -steering.x * 180.0f * dt));
  }
  // At 40 degrees a second a model needs nine seconds for a full turn, whatever the frame rate.
  if (rttViewer) rttViewer->RotateY(40.0f * dt);
  if (goViewer) goViewer->RotateY(40.0f * dt);
  ShowEvents();
}

void FrameworkShowcase::OnRelease() {
  if (auto* a = actor.Get()) {
    // The agents are disposed while the actor still exists. Their animation callbacks capture this
    // object and must not outlive it.
    for (const auto& agent : a->Agents()) agent->Dispose();
  }
  // A plain pointer to an agent of the actor, cleared so that nothing uses it after the disposal.
  animationAgent = nullptr;
  // The joystick, the blur and the viewers work on elements of the view, so they are released
  // before it is detached.
  if (joystick) joystick->Dispose();
  joystick.reset();
  if (panelBlur) panelBlur->Dispose();
  panelBlur.reset();
  if (rttViewer) rttViewer->Release();
  if (goViewer) goViewer->Release();
  TamberGameFramework::UIWidgetDragDropManager::inst()->ClearDragAgent();
  // During shutdown the stage may be gone already, and then there is nothing to detach from.
  if (engine::ui::UIStage* stage = engine::ui::UIStage::Existing(); stage && view) stage->DetachPanel(view.get());
  view.reset();
  MonoExtension::OnRelease();
}

}  // namespace huebox
