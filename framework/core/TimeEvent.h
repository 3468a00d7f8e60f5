// A callback due after `total` seconds, once or repeatedly (loopCount further
// cycles; negative repeats without end). Taken from the pool, filled, and
// handed to the TimeEventManager.
#pragma once

#include <any>
#include <functional>

#include "framework/core/PoolableClass.h"

namespace TamberGameFramework {

class TimeEvent : public PoolableClass {
 public:
  std::function<void(const std::any&)> callback;

  const std::any& parameter() const { return parameterValue; }
  void SetParameter(std::any value) { parameterValue = std::move(value); }
  float total() const { return totalValue; }
  void SetTotal(float value) { totalValue = value; }
  float now() const { return nowValue; }
  void SetNow(float value) { nowValue = value; }
  float overage() const { return overageValue; }
  void SetOverage(float value) { overageValue = value; }
  int loopCount() const { return loopCountValue; }
  void SetLoopCount(int value) { loopCountValue = value; }

  // Starts a new cycle; a counted repeat uses up one.
  void Reset() {
    nowValue = 0.0f;
    overageValue = totalValue;
    if (loopCountValue > 0) --loopCountValue;
  }
  void OnReuse() override { Reset(); }

 protected:
  void DisposeUnmanaged() override {
    callback = nullptr;
    parameterValue.reset();
  }

 private:
  std::any parameterValue;
  float totalValue = 0.0f;
  float nowValue = 0.0f;
  float overageValue = 0.0f;
  int loopCountValue = 0;
};

}  // namespace TamberGameFramework
