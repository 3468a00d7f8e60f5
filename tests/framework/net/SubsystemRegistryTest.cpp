// The application manager creates, initialises, starts and shuts down the
// systems of its registry.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "framework/core/AppManager.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace TamberGameFramework;

// One list shared by the recording systems, in order of the calls. It outlives a test, so the test
// clears it before use.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The character makes each instance a class of its own, which the registry needs because it finds
// systems by their exact class.
template <char Name>
class Recording final : public BaseSystem {
 public:
  BaseSystem* Init() override {
    Journal().push_back(std::string("init ") + Name);
    return BaseSystem::Init();
  }
  void Start() override { Journal().push_back(std::string("start ") + Name); }
  void Shutdown() override { Journal().push_back(std::string("shutdown ") + Name); }
};

class RegisteringApp final : public AppManager {
 public:
  void InitSubsystems() override {
    AppManager::InitSubsystems();
    CreateSubsystem<Recording<'a'>>();
    CreateSubsystem<Recording<'b'>>();
  }
};

TEST(SubsystemRegistry, SystemsStartWithTheApplicationAndShutDownWithItInReverse) {
  Journal().clear();
  testing_support::TestWorld t;
  engine::SceneObject* object = engine::SceneObject::Create("App");
  object->AddComponent<RegisteringApp>();
  // Init runs while the component is being added; Start waits for the first frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init a", "init b"}));
  t.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"init a", "init b", "start a", "start b"}));
  // One created later starts at once.
  AppManager::CreateSubsystem<Recording<'c'>>();
  EXPECT_EQ(Journal().back(), "start c");
  // Deleting shuts the system down at once and takes it off the registry, so the final shutdown
  // runs over b and c, newest first, without a second "shutdown a".
  AppManager::DeleteSubsystem<Recording<'a'>>();
  EXPECT_EQ(Journal().back(), "shutdown a");
  Journal().clear();
  engine::SceneObject::Destroy(object);
  t.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"shutdown c", "shutdown b"}));
  EXPECT_TRUE(AppManager::GetAllSubsystems().empty());
}

}  // namespace
