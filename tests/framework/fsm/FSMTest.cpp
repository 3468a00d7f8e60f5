// The state machine: registration, change, push, pop, transitions and ticks,
// checked by the order in which the states' hooks run and by the log lines.
#include "framework/core/FSM.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "framework/core/ClientState.h"
#include "framework/core/FSMStateParameters.h"
#include "framework/core/NameHash.h"
#include "framework/core/PoolManager.h"
#include "tests/support/TestWorld.h"

namespace {

using TamberGameFramework::FSM;
using TamberGameFramework::FSMState;
using TamberGameFramework::FSMStateParameters;

// Records every hook as "<name> <hook>", keeping the base log lines.
class Recorder : public FSMState {
 public:
  // The journal is held by reference, so all states of a test write into one list and that list
  // must outlive them.
  Recorder(int id, std::string name, std::vector<std::string>& journal)
      : FSMState(id), name(std::move(name)), journal(journal) {}

  void DoBeforeEntering(FSMStateParameters* parameters) override {
    FSMState::DoBeforeEntering(parameters);
    journal.push_back(name + " entering");
    // Runs after the journal entry, so anything the callback triggers is recorded behind it. The
    // check is needed because calling an empty std::function throws.
    if (onEnter) onEnter();
  }
  void DoBeforeLeaving() override {
    FSMState::DoBeforeLeaving();
    journal.push_back(name + " leaving");
  }
  void DoBeforePaused() override {
    FSMState::DoBeforePaused();
    journal.push_back(name + " paused");
  }
  void DoBeforeResume(FSMStateParameters* parameters) override {
    FSMState::DoBeforeResume(parameters);
    journal.push_back(name + " resumed");
  }
  void Reason() override {
    journal.push_back(name + " reason");
    // A test can change the state from here, before the same tick goes on to Act.
    if (onReason) onReason();
  }
  // Whole milliseconds keep the entries easy to compare: 0.25 becomes 250. The cast cuts off
  // fractions, so the tests pass times that binary floats hold exactly.
  void Act(float deltaTime) override { journal.push_back(name + " act " + std::to_string(int(deltaTime * 1000))); }

  std::string name;
  std::vector<std::string>& journal;
  std::function<void()> onEnter;
  std::function<void()> onReason;
};

class StateA : public Recorder {
 public:
  // The id can be overridden so that a subclass can register under its own number.
  explicit StateA(std::vector<std::string>& j, int id = 1) : Recorder(id, "A", j) {}
};
class StateB : public Recorder {
 public:
  // The tag becomes the prefix of the base class's log lines: this state logs as #App, the others
  // as #UNKNOWN.
  explicit StateB(std::vector<std::string>& j, int id = 2) : Recorder(id, "B", j) { TAG = "App"; }
};
class StateC : public Recorder {
 public:
  explicit StateC(std::vector<std::string>& j, int id = 3) : Recorder(id, "C", j) {}
};
// Still journals as "A", but has its own id and class, which the lookup by exact class needs.
class SubOfA : public StateA {
 public:
  explicit SubOfA(std::vector<std::string>& j) : StateA(j, 9) {}
};
// Adds no hooks, so the defaults of the base classes can be tested.
class Plain : public TamberGameFramework::ClientState {
 public:
  explicit Plain(int id) : ClientState(id) {}
};

class FSMTest : public ::testing::Test {
 protected:
  // Declared before the states because they refer to it; members are destroyed in reverse order,
  // so it goes after them.
  std::vector<std::string> journal;
  std::shared_ptr<StateA> a = std::make_shared<StateA>(journal);
  std::shared_ptr<StateB> b = std::make_shared<StateB>(journal);
  std::shared_ptr<StateC> c = std::make_shared<StateC>(journal);
  FSM fsm;

  // Registering a enters it at once and writes "A entering". Clearing the journal afterwards lets
  // a test start with A current and an empty record.
  void RegisterAll() {
    fsm.RegisterState(a);
    fsm.RegisterState(b);
    fsm.RegisterState(c);
    journal.clear();
  }
  static std::vector<std::string> Messages(const testing_support::LogCapture& log) {
    std::vector<std::string> messages;
    for (const auto& record : log.Records()) messages.push_back(record.message);
    return messages;
  }
};

TEST_F(FSMTest, TheFirstRegisteredStateIsEnteredAtOnceBeforeItIsListed) {
  testing_support::LogCapture log;
  // Starts as non-null, so a null afterwards proves that the hook ran and found nothing.
  FSMState* foundFromInside = a.get();
  a->onEnter = [&] { foundFromInside = fsm.GetState(1); };
  fsm.RegisterState(a);
  EXPECT_EQ(fsm.CurrentState(), a.get());
  EXPECT_EQ(foundFromInside, nullptr) << "the entering hook runs before the state joins the list";
  fsm.RegisterState(b);
  EXPECT_EQ(fsm.CurrentState(), a.get()) << "later states are not entered";
  EXPECT_EQ(journal, (std::vector<std::string>{"A entering"}));
  // The log shows the same order: the line for entering StateA comes before the line for its
  // registration.
  EXPECT_EQ(Messages(log),
            (std::vector<std::string>{"#UNKNOWN--进入StateA状态", "#FSM::RegisterState, register state: StateA, id: 1",
                                      "#FSM::RegisterState, register state: StateB, id: 2"}));
  for (const auto& record : log.Records()) EXPECT_EQ(record.type, engine::LogType::Log);
}

TEST_F(FSMTest, RegistrationErrorsLeaveTheMachineAsItWas) {
  fsm.RegisterState(a);
  testing_support::LogCapture log;
  // The clash is about the id alone: a different class with id 1 is refused and a keeps its place.
  fsm.RegisterState(std::make_shared<StateC>(journal, 1));
  fsm.RegisterState(nullptr);
  EXPECT_EQ(Messages(log), (std::vector<std::string>{"#FSM::RegisterState, 1 is already registered!",
                                                     "#FSM::RegisterState, parameter is null!"}));
  EXPECT_EQ(log.Count(engine::LogType::Error), 2);
  EXPECT_EQ(fsm.StateCount(), 1u);
  EXPECT_EQ(fsm.GetState(1), a.get());
}

TEST_F(FSMTest, PushPushPopPopRunsTheHooksInOrder) {
  RegisterAll();
  testing_support::LogCapture log;
  FSMState* currentWhileBEnters = nullptr;
  // Reads the current state in the middle of PushState, before B has taken over.
  b->onEnter = [&] { currentWhileBEnters = fsm.CurrentState(); };
  fsm.PushState(2);
  EXPECT_EQ(currentWhileBEnters, a.get()) << "the paused state is still current while the new one enters";
  fsm.PushState(3);
  fsm.PopState();
  EXPECT_EQ(fsm.CurrentState(), b.get());
  fsm.PopState();
  EXPECT_EQ(fsm.CurrentState(), a.get());
  // Push 2 stacks A, push 3 stacks B on top of it. Each pop leaves the current state and resumes
  // the top of the stack, first B, then A.
  EXPECT_EQ(journal, (std::vector<std::string>{"A paused", "B entering", "B paused", "C entering", "C leaving",
                                               "B resumed", "B leaving", "A resumed"}));
  EXPECT_EQ(Messages(log),
            (std::vector<std::string>{"#UNKNOWN--StateA状态被暂停", "#App--进入StateB状态", "#App--StateB状态被暂停",
                                      "#UNKNOWN--进入StateC状态", "#UNKNOWN--离开StateC状态", "#App--StateB状态被恢复",
                                      "#App--离开StateB状态", "#UNKNOWN--StateA状态被恢复"}));
  journal.clear();
  fsm.PopState();
  EXPECT_TRUE(journal.empty()) << "popping an empty stack does nothing";
  EXPECT_EQ(fsm.CurrentState(), a.get());
}

TEST_F(FSMTest, PushingTheCurrentStateNeedsTransitionToSelf) {
  RegisterAll();
  // A is already current, so without the flag neither the stack nor a hook is touched.
  fsm.PushState(1);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(fsm.StackedCount(), 0u);
  // With the flag, A is paused onto the stack and entered again, so it is both stacked and
  // current.
  fsm.PushState(1, nullptr, true);
  EXPECT_EQ(journal, (std::vector<std::string>{"A paused", "A entering"}));
  EXPECT_EQ(fsm.StackedCount(), 1u);
  EXPECT_EQ(fsm.CurrentState(), a.get());
  journal.clear();
  fsm.PushState(77);
  fsm.ChangeState(77);
  EXPECT_TRUE(journal.empty()) << "unknown ids are ignored";
}

TEST_F(FSMTest, ChangeLeavesTheStackAloneAndAPopResumesThePausedState) {
  RegisterAll();
  fsm.PushState(2);
  // C replaces B while A stays on the stack. The pop then leaves C and resumes A; B was left for
  // good and is not resumed.
  fsm.ChangeState(3);
  EXPECT_EQ(fsm.StackedCount(), 1u);
  fsm.PopState();
  EXPECT_EQ(fsm.CurrentState(), a.get());
  EXPECT_EQ(journal,
            (std::vector<std::string>{"A paused", "B entering", "B leaving", "C entering", "C leaving", "A resumed"}));
  journal.clear();
  fsm.ChangeState(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A leaving", "A entering"})) << "changing to itself re-enters";
}

TEST_F(FSMTest, TransitionTablesChecksAndLookups) {
  testing_support::LogCapture log;
  a->RegisterTransition(0, 5);
  a->RegisterTransition(1, -3);
  // This hash is negative, so it is refused as a state id just like -3; a hashed name does not
  // always work as an id.
  a->RegisterTransition(1, TamberGameFramework::NameHash("GAME"));
  a->RegisterTransition(10, 2);
  // The second target for transition 10 is refused and the first, state 2, stays.
  a->RegisterTransition(10, 3);
  a->RegisterTransition(11, 3);
  // Six calls give four warnings, because only 10 to 2 and 11 to 3 are accepted, and those two are
  // silent.
  EXPECT_EQ(Messages(log), (std::vector<std::string>{
                               "#FSMState::RegisterTransition, transition id must be larger than zero!",
                               "#FSMState::RegisterTransition, state id must be larger than zero!",
                               "#FSMState::RegisterTransition, state id must be larger than zero!",
                               "FSMState::RegisterTransition, transition id: 10 already registered!",
                           }));
  EXPECT_EQ(log.Count(engine::LogType::Warning), 4);
  EXPECT_LT(TamberGameFramework::NameHash("GAME"), 0);
  // 0 means that no target exists, which is clear because valid state ids start above zero.
  EXPECT_EQ(a->GetOutputState(0), 0);
  EXPECT_EQ(a->GetOutputState(1), 0);
  EXPECT_EQ(a->GetOutputState(10), 2);

  // The transitions belong to the state, so they could be set up before the machine knew about it.
  RegisterAll();
  fsm.PerformTransition(99);
  EXPECT_TRUE(journal.empty());
  fsm.PerformTransition(10);
  EXPECT_EQ(fsm.CurrentState(), b.get());
  // A transition is looked up in the current state's table, now B's, so B needs its own entry.
  // Pushing it pauses B where PerformTransition would leave it.
  b->RegisterTransition(4, 3);
  fsm.PushTransition(4);
  EXPECT_EQ(fsm.CurrentState(), c.get());
  EXPECT_EQ(journal, (std::vector<std::string>{"A leaving", "B entering", "B paused", "C entering"}));

  // An unknown transition is passed over without a log line.
  a->UnregisterTransition(42);
  a->UnregisterTransition(11);
  EXPECT_TRUE(log.Contains("#FSMState::UnregisterTransition, unregister transition: 11"));
  EXPECT_FALSE(log.Contains("unregister transition: 42"));
  EXPECT_EQ(a->GetOutputState(11), 0);
}

TEST_F(FSMTest, TickReasonsThenTheCurrentStateActs) {
  FSM empty;
  empty.Tick(0.1f);  // no state: nothing
  RegisterAll();
  fsm.Tick(0.25f);
  EXPECT_EQ(journal, (std::vector<std::string>{"A reason", "A act 250"}));
  journal.clear();
  // The change happens during Reason, and Act then goes to whichever state is current: B enters
  // and acts in the same tick, while A does not act.
  a->onReason = [&] { fsm.ChangeState(2); };
  fsm.Tick(0.5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"A reason", "A leaving", "B entering", "B act 500"}));
}

TEST_F(FSMTest, LookupByExactClass) {
  auto sub = std::make_shared<SubOfA>(journal);
  fsm.RegisterState(sub);
  EXPECT_EQ(fsm.GetState<StateA>(), nullptr) << "a subclass is not its base";
  EXPECT_EQ(fsm.GetState<SubOfA>(), sub.get());
  EXPECT_TRUE(fsm.IsInState<SubOfA>());
  EXPECT_FALSE(fsm.IsInState<StateA>());
  // A machine without a current state answers false.
  EXPECT_FALSE(FSM().IsInState<StateA>());
  fsm.Dispose();
  EXPECT_EQ(fsm.StateCount(), 0u);
  EXPECT_FALSE(sub->IsDisposed()) << "disposing the machine leaves the states alone";
}

TEST(FSMStateDefaults, BaseHooksAndClientState) {
  Plain state(5);
  EXPECT_EQ(state.ID(), 5);
  EXPECT_EQ(state.TAG, "UNKNOWN");
  // The default accepts an operation even when it is null.
  EXPECT_TRUE(state.AcceptOperation(nullptr));
  state.StateLeave();
  state.RegisterTransition(1, 2);
  state.Dispose();
  EXPECT_EQ(state.GetOutputState(1), 0) << "disposing drops the table";
}

TEST(FSMStateParametersTest, ABagFromThePoolIsEmpty) {
  // The world comes first because the test takes its pool from PoolManager.
  testing_support::TestWorld world;
  auto* pool = TamberGameFramework::PoolManager::Get();
  ASSERT_NE(pool, nullptr);
  auto bag = pool->Spawn<FSMStateParameters>();
  bag->Add("level", 3);
  // Add refuses a key that is already there, while Set overwrites it or creates it, so level ends
  // as 5.
  EXPECT_THROW(bag->Add("level", 4), engine::Exception);
  bag->Set("level", 5);
  bag->Set("name", std::string("x"));
  ASSERT_NE(bag->GetAs<int>("level"), nullptr);
  EXPECT_EQ(*bag->GetAs<int>("level"), 5);
  // The stored value is a string; asking for the wrong type gives null instead of an exception.
  EXPECT_EQ(bag->GetAs<int>("name"), nullptr);
  // A missing key gives an empty value, so Get can be called without checking for the key first.
  EXPECT_FALSE(bag->Get("missing").has_value());
  FSMStateParameters* raw = bag.get();
  pool->Despawn(std::move(bag));
  auto again = pool->Spawn<FSMStateParameters>();
  // The same address proves that the bag was reused, so the empty count below comes from clearing
  // and not from a new object.
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(again->Count(), 0u) << "emptied when taken from the pool";
}

}  // namespace
