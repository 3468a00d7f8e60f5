// Work a scene does before it is shown, on the scene's own object. While it
// runs it reports its progress once a frame ("Scene.Progress"); the last
// report always reads complete.
#pragma once

#include <functional>
#include <string>

#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class Scene;

class ScenePrepareAction : public MonoExtension {
 public:
  std::string prepareText;
  virtual int currentCount() const { return 0; }
  virtual int totalCount() const { return 1; }

  void Execute(std::function<void()> onCompleted);

 protected:
  virtual void ExecuteImpl(std::function<void()> /*onCompleted*/) {}
  void DoCompleted(std::function<void()> onCompleted);
  void OnAwake() override;

  engine::WeakRef<Scene> target;
};

// Preloads the scene's preload list through the asset bundle manager;
// progress is the manager's finished and total request counts.
class ScenePrepareAssetBundlesAction : public ScenePrepareAction {
 public:
  int currentCount() const override;
  int totalCount() const override;

 protected:
  void ExecuteImpl(std::function<void()> onCompleted) override;
};

}  // namespace TamberGameFramework
