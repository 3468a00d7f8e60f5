// Everything a world fills while it runs belongs to that world: a second world
// in the same process, made after the first or while it still lives, starts
// without the first one's caches, registries and settings, and ending it
// leaves the first one's alone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdProvider.h"
#include "engine/animation/AnimationClip.h"
#include "engine/assets/AssetOperation.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

struct Probe final : engine::WorldService {
  int value = 0;
};

// Never finishes, so it stays on the list until its world ends.
struct Endless final : engine::AssetOperation {
  bool Poll() override { return false; }
};

// One piece of world state: fill leaves a mark in the current world, marked
// says whether the current world shows it.
struct Registry {
  std::string name;
  std::function<void()> fill;
  std::function<bool()> marked;
  bool ownedByTheWorld = true;  // else kept by the process and let go when the world that made it ends
};

// The same content read again is the same object, within one world only.
template <class Load>
Registry SameObjectWhileTheWorldLives(std::string name, Load load) {
  auto kept = std::make_shared<decltype(load())>();
  return {std::move(name), [=] { *kept = load(); }, [=] { return *kept && load() == *kept; }};
}

std::vector<Registry> Registries() {
  return {
      {"a world's own service", [] { engine::World::Current().GetOrAddSystem<Probe>().value = 7; },
       [] {
         const Probe* probe = engine::World::Current().GetSystem<Probe>();
         return probe && probe->value == 7;
       }},
      SameObjectWhileTheWorldLives(
          "loaded resources", [] { return engine::Resources::Load<engine::TextAsset>("Animations/Showcase/Bob"); }),
      SameObjectWhileTheWorldLives("shaders", [] { return engine::Shader::Find("Custom/CellShader"); }),
      SameObjectWhileTheWorldLives("textures", [] { return engine::Texture2D::Load("Textures/256/01"); }),
      SameObjectWhileTheWorldLives("materials", [] { return engine::Material::Load("Materials/Level/Wall"); }),
      SameObjectWhileTheWorldLives("animation clips",
                                   [] { return engine::AnimationClip::Load("Animations/Showcase/Bob"); }),
      [] {
        auto kept = std::make_shared<std::shared_ptr<engine::RenderTexture>>();
        return Registry{"free render textures",
                        [kept] {
                          *kept = engine::RenderTexture::GetTemporary(3, 5);
                          engine::RenderTexture::ReleaseTemporary(*kept);
                        },
                        [kept] {
                          auto texture = engine::RenderTexture::GetTemporary(3, 5);
                          engine::RenderTexture::ReleaseTemporary(texture);
                          return texture == *kept;
                        }};
      }(),
      {"ui packages",
       [] {
         engine::ui::UIPackage::AddPackage(
             engine::ui::UIPackage::LoadFromJson("Leftover", R"({"components": {"Main": {}}})", {}));
       },
       [] { return engine::ui::UIPackage::GetByName("Leftover") != nullptr; }},
      {"pending asset operations", [] { engine::AssetOperation::Enqueue(std::make_shared<Endless>()); },
       [] { return engine::AssetOperation::PendingCount() > 0; }},
      {"quality level", [] { engine::QualitySettings::SetQualityLevel(0); },
       [] { return engine::QualitySettings::GetQualityLevel() == 0; }},
      {"screen choices",
       [] {
         engine::Screen::SetFrameAspect(0.5f);
         engine::Screen::SetResolution(123, 456, false);
       },
       [] { return engine::Screen::FrameAspect() == 0.5f && engine::Screen::Width() == 123; }},
      [] {
        auto row = SameObjectWhileTheWorldLives("ad provider", [] { return engine::ads::Provider(); });
        row.ownedByTheWorld = false;
        return row;
      }(),
      {"default font", [] { engine::ui::UIConfig::SetDefaultFont("Leftover Sans"); },
       [] { return engine::ui::UIConfig::DefaultFont() == "Leftover Sans"; }},
  };
}

TEST(SecondWorld, StartsWithoutWhatTheFirstFilled) {
  auto registries = Registries();
  {
    TestWorld first;
    for (auto& r : registries) {
      r.fill();
      EXPECT_TRUE(r.marked()) << r.name << " keeps nothing even within its world";
    }
    first.Step();
  }
  TestWorld second;
  for (auto& r : registries) EXPECT_FALSE(r.marked()) << r.name << " outlived its world";
}

TEST(SecondWorld, MadeWhileTheFirstLivesLeavesTheFirstAlone) {
  auto registries = Registries();
  std::erase_if(registries, [](const Registry& r) { return !r.ownedByTheWorld; });
  TestWorld first;
  for (auto& r : registries) r.fill();
  {
    TestWorld second;
    EXPECT_EQ(&engine::World::Current(), &second.world());
    for (auto& r : registries) EXPECT_FALSE(r.marked()) << r.name << " is shared with another world";
    second.Step();
  }
  EXPECT_EQ(&engine::World::Current(), &first.world());
  for (auto& r : registries) EXPECT_TRUE(r.marked()) << r.name << " was reset by another world's end";
}

TEST(SecondWorld, ServicesEndLastMadeFirstAndMayAskForOthersWhileTheyEnd) {
  std::vector<std::string> ended;
  struct Named : engine::WorldService {
    Named(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    ~Named() override { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
  };
  struct First final : Named {
    using Named::Named;
    // The probe has ended by now: a late question gets a new one, which ends too.
    ~First() override { engine::CurrentWorldService<Probe>().value = 1; }
  };
  struct Second final : Named {
    using Named::Named;
  };
  {
    TestWorld t;
    t.world().GetOrAddSystem<First>(ended, "first");
    engine::CurrentWorldService<Probe>().value = 7;
    t.world().GetOrAddSystem<Second>(ended, "second");
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
