// A placeholder element that shows a 3D scene object inside the UI (model
// viewers): it holds the object; the renderer draws that object where the
// graph stands. On its own it paints nothing.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

class UIGraph : public UIElement {
 public:
  SceneObject* NativeObject() const { return nativeObject.Get(); }
  void SetNativeObject(SceneObject* object) { nativeObject = object; }

 private:
  WeakRef<SceneObject> nativeObject;
};

}  // namespace engine::ui
