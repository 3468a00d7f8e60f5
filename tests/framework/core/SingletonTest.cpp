// The three singleton flavours and the main-thread dispatcher.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "framework/core/GlobalMonoSingleton.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/core/MonoSingleton.h"
#include "framework/core/TSingleton.h"
#include "tests/support/TestWorld.h"

using namespace TamberGameFramework;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace TamberGameFramework {
// Compares three singleton bases and checks the dispatcher that carries work to the main thread.
// The global flavour survives scene loads and destroys later instances, the scene flavour records
// the first but lets others live, and the plain one is built on first use even when threads race.
// The component flavours and the dispatcher need a TestWorld, while the plain one is tested
// without it. Queued actions wait until the world is stepped.
class GlobalThing : public GlobalMonoSingleton<GlobalThing> {
 public:
  int beforeStarts = 0;
  // Static so that it can be read after the instance is gone; it also outlasts a test, so the test
  // that counts deletions sets it to 0 first.
  static inline int deletes = 0;

 protected:
  void BeforeStart() override { ++beforeStarts; }
  void OnDelete() override { ++deletes; }
};

class SceneThing : public MonoSingleton<SceneThing> {
 public:
  int beforeStarts = 0;

 protected:
  void BeforeStart() override { ++beforeStarts; }
};
}  // namespace TamberGameFramework

namespace {

TEST(GlobalMonoSingleton, GetMakesOneNamedInstanceThatSurvivesSceneLoads) {
  TestWorld t;
  EXPECT_TRUE(GlobalThing::IsNull());
  GlobalThing* thing = GlobalThing::Get();
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->GetSceneObject().Name(), "TamberGameFramework.GlobalThing");
  // BeforeStart has run by the time Get returns, without any frame being stepped.
  EXPECT_EQ(thing->beforeStarts, 1);
  EXPECT_EQ(GlobalThing::Get(), thing);
  EXPECT_TRUE(thing->GetSceneObject().SurvivesSceneLoads());
}

TEST(GlobalMonoSingleton, ASecondInstanceDestroysItselfAndTheFirstStays) {
  TestWorld t;
  LogCapture capture;
  GlobalThing* first = GlobalThing::Get();
  auto* other = engine::SceneObject::Create("Another");
  // A plain pointer would dangle after AddComponent, which destroys the object it is called on;
  // the weak reference can still be asked.
  engine::WeakRef<engine::SceneObject> otherRef(other);
  other->AddComponent<GlobalThing>();
  EXPECT_FALSE(otherRef);  // destroyed at once
  EXPECT_TRUE(capture.Contains("Destroy the new monoSingleton.Another"));
  // Releasing the duplicate cleared the record; Get finds the first again.
  EXPECT_EQ(GlobalThing::Get(), first);
  // Finding the first instance again does not run its BeforeStart a second time.
  EXPECT_EQ(first->beforeStarts, 1);
}

TEST(GlobalMonoSingleton, AfterReleaseNoNewInstanceIsKept) {
  TestWorld t;
  LogCapture capture;
  GlobalThing::deletes = 0;
  engine::SceneObject::Destroy(&GlobalThing::Get()->GetSceneObject());
  t.Step();
  EXPECT_EQ(GlobalThing::deletes, 1);
  EXPECT_TRUE(GlobalThing::IsNull());
  EXPECT_EQ(GlobalThing::Get(), nullptr);  // once existed, a later one destroys itself
}

TEST(GlobalMonoSingleton, EveryWorldStartsFresh) {
  {
    TestWorld t;
    GlobalThing::Get();
  }
  // The mark that an instance once existed ended with the first world; had it remained, Get would
  // answer null as it does after a release.
  TestWorld t;
  EXPECT_TRUE(GlobalThing::IsNull());
  EXPECT_NE(GlobalThing::Get(), nullptr);
}

TEST(MonoSingleton, RecordsTheFirstAndRunsBeforeStartForEach) {
  TestWorld t;
  SceneThing* first = SceneThing::Get();
  EXPECT_EQ(first->GetSceneObject().Name(), "_TamberGameFramework.SceneThing");
  // Unlike the global flavour, this second instance stays alive and is initialised, but Get goes
  // on answering the first.
  auto* second = engine::SceneObject::Create("Second")->AddComponent<SceneThing>();
  EXPECT_EQ(second->beforeStarts, 1);
  EXPECT_EQ(SceneThing::Get(), first);
  EXPECT_FALSE(first->GetSceneObject().SurvivesSceneLoads());
}

class Counter : public TSingleton<Counter> {
 public:
  // Atomic because racing threads could run the constructor at the same time if the guard in Get
  // failed.
  static inline std::atomic<int> constructed{0};
  int value = 0;

 private:
  // The constructor is private, so the base needs friendship to create the instance.
  friend class TSingleton<Counter>;
  Counter() {
    ++constructed;
    // The pause keeps construction open long enough for the other threads to ask meanwhile, so a
    // missing guard would show as a count above 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};

class Abstract : public TSingleton<Abstract> {
 public:
  // The class cannot be instantiated, yet Get must still compile for it and answer null at run
  // time.
  virtual void Pure() = 0;
};

class Failing : public TSingleton<Failing> {
 public:
  Failing() { throw engine::Exception("no resources"); }
};

TEST(TSingleton, ThreadsAskingAtOnceGetOneInstance) {
  Counter::constructed = 0;
  std::vector<std::thread> threads;
  // Sized beforehand so that each thread writes only its own slot and no lock is needed.
  std::vector<Counter*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = Counter::Get(); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Counter::constructed, 1);
  for (Counter* c : seen) EXPECT_EQ(c, seen[0]);

  Counter::Get()->value = 7;
  // The pointers in seen no longer name the current instance after this; callers have to ask Get
  // again.
  Counter::Get()->Dispose();
  EXPECT_EQ(Counter::Get()->value, 0);  // a fresh instance after dispose
  EXPECT_EQ(Counter::constructed, 2);
}

TEST(TSingleton, AbstractOrFailingClassesAnswerNullAndLog) {
  LogCapture capture;
  EXPECT_EQ(Abstract::Get(), nullptr);
  EXPECT_TRUE(capture.Contains("Class type must be instantiated. Don't use abstract or interface."));
  EXPECT_EQ(Failing::Get(), nullptr);
  EXPECT_TRUE(capture.Contains("no resources"));
  EXPECT_EQ(capture.Count(engine::LogType::Exception), 2);
}

TEST(MainThreadDispatcher, AQueueHandleKeptByAnotherThreadGoesEmptyWithTheDispatcher) {
  // A weak pointer does not keep the queue alive, so its expiry shows that the dispatcher's end
  // released it.
  std::weak_ptr<TamberGameFramework::MainThreadQueue> queue;
  {
    TestWorld t;
    queue = MainThreadDispatcher::Get()->Queue();
    EXPECT_FALSE(queue.expired());
    t.Step(1);
  }
  EXPECT_TRUE(queue.expired()) << "a thread that outlives the world reaches nothing";
}

TEST(MainThreadDispatcher, RunsQueuedActionsOnTheMainThreadInOrder) {
  TestWorld t;
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Get();
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> order;
  bool allOnMain = true;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      // i is copied because the action runs after the loop has ended; the locals taken by
      // reference live until the test returns.
      dispatcher->QueueAction([&, i] {
        allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
        order.push_back(i);
        if (i == 2) dispatcher->QueueAction([&] { order.push_back(99); });  // runs in the same pass
      });
    }
  });
  // Joining first makes the check below certain: all three actions are queued and none has run.
  worker.join();
  EXPECT_TRUE(order.empty());
  t.Step(2);  // the first frame starts the dispatcher, actions drain in its Update
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 99}));
  EXPECT_TRUE(allOnMain);
}

}  // namespace
