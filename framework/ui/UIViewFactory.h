// Pairs a mediator with a view type and makes instances of that view. A new
// factory object is made for every show request; the view keeps the factory
// it was made by, and through it its mediator.
#pragma once

#include <memory>
#include <typeindex>

#include "engine/core/World.h"
#include "framework/core/Base.h"
#include "framework/core/TypeName.h"

namespace TamberGameFramework {

class UIView;
class UIManager;
class UIViewMediator;

class UIViewFactory : public Base, public std::enable_shared_from_this<UIViewFactory> {
 public:
  UIViewMediator* Mediator = nullptr;

  virtual UIView* CreateView(UIManager* mgr) = 0;
  virtual std::type_index GetViewType() const = 0;
};

// T is a UIView component type.
template <class T>
class UIViewFactoryImpl : public UIViewFactory {
 public:
  static std::shared_ptr<UIViewFactoryImpl<T>> Create(UIViewMediator* mediator) {
    auto factory = std::make_shared<UIViewFactoryImpl<T>>();
    factory->Mediator = mediator;
    return factory;
  }

  // A new object named after T ("GameView") under the manager's object, with a
  // T on it, initialised but not shown yet.
  UIView* CreateView(UIManager* mgr) override;
  std::type_index GetViewType() const override { return typeid(T); }
};

}  // namespace TamberGameFramework

#include "framework/ui/UIManager.h"
#include "framework/ui/UIView.h"

namespace TamberGameFramework {

template <class T>
UIView* UIViewFactoryImpl<T>::CreateView(UIManager* mgr) {
  std::string name = TypeName<T>();
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
  engine::SceneObject* object = engine::World::Current().CreateObject(name);
  T* view = object->AddComponent<T>();
  if (mgr) object->GetTransform().SetParent(&mgr->GetTransform(), false);
  view->Init(mgr, this->shared_from_this());
  return view;
}

}  // namespace TamberGameFramework
