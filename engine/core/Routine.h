// Frame routines: C++20 coroutines that wait across frames.
//
//   engine::Routine Blink(Light* light) {
//     while (true) {
//       co_await engine::WaitForSeconds{0.5f};
//       light->Toggle();
//     }
//   }
//   component->StartRoutine(Blink(light), "blink");
//
// A routine belongs to the component that started it and the world resumes it
// once a frame, after Update (end-of-frame waits after rendering). It ends when
// it returns, when its handle stops it, or when its component is destroyed or
// deactivated. An exception escaping a routine is logged and ends it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

// A weak handle to a started routine; reads as finished once it has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}
  bool IsRunning() const;
  bool IsFinished() const { return !IsRunning(); }
  void Stop() const;
  bool operator==(const RoutineHandle& other) const { return state.lock() == other.state.lock(); }

 private:
  friend struct WaitForRoutine;
  std::weak_ptr<RoutineState> state;
};

// --- what a routine can wait for (co_await one of these) ---

struct WaitForSeconds {  // scaled game time; at least until the next frame
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {  // unscaled time: runs on with the time scale at 0
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {  // after rendering, before destroyed objects are removed
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {  // asked once a frame, from the next frame on
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForRoutine {  // until another routine has ended
  RoutineHandle other;
  bool await_ready() const noexcept { return other.IsFinished(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitForRoutine operator co_await(const RoutineHandle& other) { return WaitForRoutine{other}; }

}  // namespace engine
