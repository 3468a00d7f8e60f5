// The root component of the running application, a global singleton in the
// start-up scene. When it wakes it builds the framework in a fixed order (log
// files, language, subsystems, state machine, scene-preparation hooks, view
// manager, user model, asset source); every frame it ticks the state machine.
// A game derives from it and fills the overridable start-up steps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/assets/AssetSource.h"
#include "framework/assets/models/CharacterModel.h"
#include "framework/core/FSM.h"
#include "framework/core/GlobalMonoSingleton.h"
#include "framework/core/Logger.h"
#include "framework/core/TypeName.h"
#include "framework/net/BaseSystem.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {

class UIManager;
class UIViewMediator;

enum class eAppMode { DEVELOPMENT = 0, SIMULATION = 1, PUBLISHMENT = 2 };

class AppManager : public GlobalMonoSingleton<AppManager>, public IAssetSourceProvider {
 public:
  // Settings of the component in the start-up scene; the executable's flags
  // may override them before the application wakes.
  struct Settings {
    std::optional<eAppMode> appMode;
    std::optional<bool> writeLog2File;
    std::optional<bool> allowFPS;
  };
  static void OverrideSettings(Settings settings);

  eAppMode AppMode = eAppMode::DEVELOPMENT;
  bool WriteLog2File = false;
  bool RunOffline = false;
  bool AllowFPS = false;
  std::string AuthorizationCode;

  int LanguageIndex() const { return languageIndex; }
  void SetLanguageIndex(int value) { languageIndex = value; }
  FSM* GetFSM() const { return stateMachine.get(); }
  UserModel* GetUserModel() const { return userModel.get(); }
  TamberGameFramework::UIManager* UIManager() const;
  void SetUIManager(TamberGameFramework::UIManager* manager);

  int GetAssetSourceType() override;
  std::string GetUniqueIdentifier() const;
  static eAppMode GetAppMode();
  static bool IsFPSAllowed();
  void ChangeLanguage(int index);

  static std::vector<BaseSystem*> GetAllSubsystems();
  template <class T>
  static T* GetSubsystem(bool assert = true) {
    if (IsNull()) return nullptr;
    for (const auto& system : Get()->systems) {
      if (typeid(*system) == typeid(T)) return static_cast<T*>(system.get());
    }
    if (assert) GeneralUtils::Assert(false, "AppManager::GetSubsystem, system: " + TypeName<T>() + " not registered");
    return nullptr;
  }
  template <class T>
  static T* CreateSubsystem() {
    auto system = std::make_unique<T>();
    system->Init();
    GeneralUtils::Assert(GetSubsystem<T>(false) == nullptr, "#AppManager::CreateSubsystem, duplicated system");
    T* raw = system.get();
    AppManager* app = Get();
    GeneralUtils::Assert(app != nullptr, "#AppManager::CreateSubsystem, no application manager");
    app->systems.push_back(std::move(system));
    // Systems made before the application started are started with it.
    if (app->systemsStarted) raw->Start();
    return raw;
  }
  template <class T>
  static void DeleteSubsystem() {
    if (IsNull()) return;
    T* system = GetSubsystem<T>(true);
    system->Shutdown();
    auto& systems = Get()->systems;
    for (auto it = systems.begin(); it != systems.end(); ++it) {
      if (it->get() == system) {
        auto owned = std::move(*it);
        systems.erase(it);
        owned->Dispose();
        return;
      }
    }
  }

  virtual void InitSubsystems() {}
  virtual void InitializeStateMachines();
  virtual void InitializeView();
  virtual void InitializeController();

  void HandleLogMessage(const std::string& condition, const std::string& stackTrace, engine::LogType type);
  void HandlePrepareSceneStartedEvent(BaseEvent& evt);
  void HandlePrepareSceneEndedEvent(BaseEvent& evt);

  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void BeforeStart() override;
  void OnStart() override;
  void OnRelease() override;
  void Update() override;

  std::vector<std::shared_ptr<UIViewMediator>> mediators;

 private:
  void CreateLogFiles();

  int languageIndex = 0;
  engine::WeakRef<Logger> gameLogger;
  engine::WeakRef<Logger> errorLogger;
  std::unique_ptr<FSM> stateMachine;
  std::unique_ptr<UserModel> userModel;
  void StartSubsystems();
  void ShutdownSubsystems();

  std::vector<std::unique_ptr<BaseSystem>> systems;
  bool systemsStarted = false;
  engine::WeakRef<TamberGameFramework::UIManager> uiManager;
  engine::LogListenerId logListener = 0;
};

}  // namespace TamberGameFramework
