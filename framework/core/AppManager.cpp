/*
 * Carries the root component from waking to release. Deserialize reads the scene's settings,
 * BeforeStart lays the overrides on top and builds the parts, OnStart starts the subsystems, and
 * OnRelease takes things down again. Scene-preparation events push and pop a loading state on the
 * state machine that Update ticks. Log messages reach one of two file writers through a listener
 * registered in CreateLogFiles and removed in OnRelease.
 */
#include "framework/core/AppManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Time.h"
#include "engine/platform/SystemInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/assets/AssetManager.h"
#include "framework/scenes/LoadingState.h"
#include "framework/scenes/SceneEvents.h"
#include "framework/ui/UIViewMediator.h"
#include "framework/ui/UIWidgetManager.h"

namespace TamberGameFramework {
namespace {

// A function-local static is built on first use, so overrides can be stored before an AppManager
// exists.
AppManager::Settings& Overrides() {
  static AppManager::Settings settings;
  return settings;
}

// Accepts all capitals or all lower case only. "Development" gives none, and Deserialize then
// leaves the mode as it was.
std::optional<eAppMode> AppModeFromName(const std::string& name) {
  if (name == "DEVELOPMENT" || name == "development") return eAppMode::DEVELOPMENT;
  if (name == "SIMULATION" || name == "simulation") return eAppMode::SIMULATION;
  if (name == "PUBLISHMENT" || name == "publishment") return eAppMode::PUBLISHMENT;
  return std::nullopt;
}

}  // namespace

// Replaces the whole set, so a field left empty also drops an earlier override. It has to run
// before BeforeStart, which reads the overrides once.
void AppManager::OverrideSettings(Settings settings) { Overrides() = settings; }

void AppManager::Deserialize(const nlohmann::json& p) {
  if (const auto it = p.find("AppMode"); it != p.end()) {
    if (it->is_string()) {
      if (auto mode = AppModeFromName(it->get<std::string>())) AppMode = *mode;
    } else if (it->is_number_integer()) {
      // Clamped so the cast stays inside the enum: 7 becomes 2 (PUBLISHMENT) and -1 becomes 0
      // (DEVELOPMENT).
      AppMode = static_cast<eAppMode>(std::clamp(it->get<int>(), 0, 2));
    }
  }
  // A missing key keeps the current value; a key holding the wrong JSON type throws.
  WriteLog2File = p.value("WriteLog2File", WriteLog2File);
  RunOffline = p.value("RunOffline", RunOffline);
  AllowFPS = p.value("AllowFPS", AllowFPS);
  AuthorizationCode = p.value("AuthorizationCode", AuthorizationCode);
}

void AppManager::BeforeStart() {
  GlobalMonoSingleton<AppManager>::BeforeStart();
  // The test is whether an override is present, not whether it is true, so an explicit false can
  // switch off what the scene turned on.
  if (Overrides().appMode) AppMode = *Overrides().appMode;
  if (Overrides().writeLog2File) WriteLog2File = *Overrides().writeLog2File;
  if (Overrides().allowFPS) AllowFPS = *Overrides().allowFPS;
  // The publisher's settings may carry the network's authorization code instead of the scene.
  if (auto code = engine::BuildSettings::GetString("network.authorization"); !code.empty()) AuthorizationCode = code;
  // Comes before the subsystems so that messages logged while they initialise reach the files.
  if (WriteLog2File) CreateLogFiles();
  languageIndex = engine::PlayerPrefs::GetInt("language_index", 0);
  // The state machine and the user model do not exist yet, so GetFSM and GetUserModel return null
  // to code running in here.
  InitSubsystems();
  InitializeStateMachines();
  InitializeController();
  InitializeView();
  userModel = ModelBase::CreateModel<UserModel>(0, 0, 1);
  // The component stays the provider for as long as the asset manager holds it.
  AssetManager::Get()->SetAssetSourceProvider(
      std::shared_ptr<IAssetSourceProvider>(shared_from_this(), static_cast<IAssetSourceProvider*>(this)));
}

// Both writers get the same file name but different folders, so the error log and the game log of
// one run can be matched.
void AppManager::CreateLogFiles() {
  const std::string root = engine::Application::PersistentDataPath().string();
  const std::string file = Logger::FileNameForNow();
  Logger* error = GetSceneObject().AddComponent<Logger>();
  error->Init(root + "/Error/", file);
  Logger* game = GetSceneObject().AddComponent<Logger>();
  game->Init(root + "/Log/", file);
  errorLogger = error;
  gameLogger = game;
  logListener = engine::Debug::AddLogListener(
      [this](const std::string& condition, const std::string& trace, engine::LogType type) {
        HandleLogMessage(condition, trace, type);
      });
}

void AppManager::HandleLogMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
  const bool errorClass =
      type == engine::LogType::Error || type == engine::LogType::Assert || type == engine::LogType::Exception;
  // Errors, asserts and exceptions go to the error writer, all other types to the game writer. If
  // the chosen writer is gone, the message is not written.
  if (Logger* writer = errorClass ? errorLogger.Get() : gameLogger.Get()) writer->WriteLog(condition, stackTrace, type);
}

void AppManager::InitializeStateMachines() { stateMachine = std::make_unique<FSM>(); }

// One handler pushes a state and the other pops one, so the two events must arrive in pairs to
// keep the state stack balanced.
void AppManager::InitializeController() {
  SubscribeToEvent(ScenePrepareStartedEvent::EVENT_NAME, [this](BaseEvent& e) { HandlePrepareSceneStartedEvent(e); });
  SubscribeToEvent(ScenePrepareEndedEvent::EVENT_NAME, [this](BaseEvent& e) { HandlePrepareSceneEndedEvent(e); });
}

void AppManager::HandlePrepareSceneStartedEvent(BaseEvent&) {
  if (stateMachine) stateMachine->PushState(LoadingState::StateId(), nullptr, false);
}

void AppManager::HandlePrepareSceneEndedEvent(BaseEvent&) {
  if (stateMachine) stateMachine->PopState();
}

void AppManager::InitializeView() {
  engine::SceneObject* holder = GetSceneObject().GetWorld().CreateObject("__UIMANAGER__");
  engine::Transform& t = holder->GetTransform();
  // The holder is made a child of this component, and the identity position, rotation and scale
  // below line it up with its parent.
  t.SetParent(&GetTransform(), false);
  t.SetLocalPosition(glm::vec3(0.0f));
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  t.SetLocalScale(glm::vec3(1.0f));
  uiManager = holder->AddComponent<UIWidgetManager>();
}

UIManager* AppManager::UIManager() const { return uiManager.Get(); }
// Replaces the manager made by InitializeView. The reference is weak, so the caller must see to it
// that the new one stays alive.
void AppManager::SetUIManager(TamberGameFramework::UIManager* manager) { uiManager = manager; }

// GetAppMode turns SIMULATION into PUBLISHMENT, so DEVELOPMENT is the one mode that reads local
// assets.
int AppManager::GetAssetSourceType() {
  return static_cast<int>(GetAppMode() == eAppMode::DEVELOPMENT ? eAssetSource::FROM_LOCAL
                                                                 : eAssetSource::FROM_ASSETBUNDLES);
}

std::string AppManager::GetUniqueIdentifier() const { return engine::SystemInfo::DeviceUniqueIdentifier(); }

eAppMode AppManager::GetAppMode() {
  if (IsNull()) return eAppMode::DEVELOPMENT;
  AppManager* app = Get();
  // The change is written back: after the first query the AppMode field itself reads PUBLISHMENT.
  if (app->AppMode == eAppMode::SIMULATION) app->AppMode = eAppMode::PUBLISHMENT;
  return app->AppMode;
}

bool AppManager::IsFPSAllowed() { return !IsNull() && Get()->AllowFPS; }

// Saves under the key that BeforeStart reads, so the choice returns on the next run.
// SetLanguageIndex changes the value in memory only.
void AppManager::ChangeLanguage(int index) {
  languageIndex = index;
  engine::PlayerPrefs::SetInt("language_index", index);
}

// Pointers come in order of creation and are not owned; they become invalid once a system is
// deleted or shut down.
std::vector<BaseSystem*> AppManager::GetAllSubsystems() {
  std::vector<BaseSystem*> all;
  if (IsNull()) return all;
  for (const auto& system : Get()->systems) all.push_back(system.get());
  return all;
}

void AppManager::OnStart() {
  GlobalMonoSingleton<AppManager>::OnStart();
  engine::Application::SetRunInBackground(true);
  StartSubsystems();
}

void AppManager::StartSubsystems() {
  // Set before the loop so that a system created during another's Start is started by
  // CreateSubsystem. It is not in the copy, so it is not started twice.
  systemsStarted = true;
  // A copy: a system may create another while it starts.
  std::vector<BaseSystem*> current;
  for (const auto& system : systems) current.push_back(system.get());
  for (BaseSystem* system : current) system->Start();
}

void AppManager::ShutdownSubsystems() {
  // Newest first: A, B, C shut down as C, B, A, so a system can still find those created before
  // it. Each leaves the list before its Shutdown, and GetSubsystem no longer returns it from then
  // on.
  while (!systems.empty()) {
    std::unique_ptr<BaseSystem> last = std::move(systems.back());
    systems.pop_back();
    last->Shutdown();
    last->Dispose();
  }
  systemsStarted = false;
}

void AppManager::Update() {
  if (stateMachine) stateMachine->Tick(engine::Time::DeltaTime());
}

void AppManager::OnRelease() {
  // Runs while the state machine and the log listener still exist, so messages logged during
  // shutdown can still be written.
  ShutdownSubsystems();
  mediators.clear();
  if (stateMachine) stateMachine->Dispose();
  stateMachine.reset();
  // The log callback points at this component: it may not outlive it.
  if (logListener) engine::Debug::RemoveLogListener(logListener);
  // Zero means no listener, which keeps a second release from removing it again.
  logListener = 0;
  GlobalMonoSingleton<AppManager>::OnRelease();
}

}  // namespace TamberGameFramework
