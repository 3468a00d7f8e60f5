/*
 * Runs one prepare action of a scene and hands over to the next. Execute starts a routine that
 * reports progress each frame, then starts the work itself; the work ends by calling DoCompleted,
 * which passes the same completion callback on to the scene. The asset bundle action fills this in
 * by queueing the scene's preload units and waiting for the bundle manager.
 */
#include "framework/scenes/ScenePrepareAction.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/SceneEvents.h"

namespace TamberGameFramework {
namespace {

// The loop has no exit of its own: it runs until the action that owns the routine is destroyed.
engine::Routine ReportProgress(ScenePrepareAction* action, engine::WeakRef<Scene> target) {
  while (true) {
    action->SendEvent(std::make_unique<SceneProgressEvent>(target.Get(), action->currentCount(), action->totalCount()));
    co_await engine::WaitForEndOfFrame{};
  }
}

}  // namespace

void ScenePrepareAction::OnAwake() {
  MonoExtension::OnAwake();
  target = GetSceneObject().GetComponent<Scene>();
}

void ScenePrepareAction::Execute(std::function<void()> onCompleted) {
  StartRoutine(ReportProgress(this, target));  // its first report is sent here
  ExecuteImpl(std::move(onCompleted));
}

// Sends the total as both counts, so an action with the default counts goes from 0 of 1 to 1 of 1.
// If the scene is gone, the chain stops here and the callback is dropped.
void ScenePrepareAction::DoCompleted(std::function<void()> onCompleted) {
  SendEvent(std::make_unique<SceneProgressEvent>(target.Get(), totalCount(), totalCount()));
  if (Scene* scene = target.Get()) scene->ExecuteNextPrepareAction(std::move(onCompleted));
  engine::SceneObject::Destroy(this);  // ends the progress routine
}

int ScenePrepareAssetBundlesAction::currentCount() const { return AssetBundleManager::Get()->FinishedCount(); }

int ScenePrepareAssetBundlesAction::totalCount() const { return AssetBundleManager::Get()->TotalCount(); }

void ScenePrepareAssetBundlesAction::ExecuteImpl(std::function<void()> onCompleted) {
  try {
    std::vector<PreloadUnitPtr> units;
    for (auto& unit : target ? target->GetPreloadList() : std::vector<PreloadUnitPtr>{}) {
      // Equal units are queued once: a list of A, B, A preloads A and B.
      const bool seen = std::any_of(units.begin(), units.end(), [&](const PreloadUnitPtr& u) { return u->Equals(*unit); });
      if (!seen) units.push_back(unit);
    }
    if (units.empty()) {
      DoCompleted(std::move(onCompleted));
      return;
    }
    for (auto& unit : units) unit->DoPreload();
    engine::WeakRef<ScenePrepareAssetBundlesAction> self(this);
    AssetBundleManager::Get()->Go([self, onCompleted = std::move(onCompleted)]() mutable {
      if (auto* action = self.Get()) action->DoCompleted(std::move(onCompleted));
    });
  } catch (const std::exception& error) {
    engine::Debug::LogWarning(fmt::format("#ScenePrepareAssetBundlesAction::ExecuteImpl, exception: {0}, stack: {1}",
                                          error.what(), engine::StackTraceOf(error)));
  }
}

}  // namespace TamberGameFramework
