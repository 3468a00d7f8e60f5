// Scene and prefab data through the real component registry: the input is
// built as a scene and as a prefab, then the world steps once.
#include <nlohmann/json.hpp>

#include "engine/core/Prefab.h"
#include "game/app/GameComponents.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::World& world = fuzzing::Setup();
  static const bool registered = [] {
    huebox::RegisterGameComponents();
    return true;
  }();
  (void)registered;
  auto json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  world.SetSceneSource([&json](const std::string&) -> std::optional<nlohmann::json> { return json; });
  auto prefab = std::make_shared<engine::Prefab>("Fuzz", json);
  world.SetPrefabSource([&prefab](const std::string& name) -> engine::PrefabPtr {
    return name == "Fuzz" ? prefab : nullptr;
  });
  world.LoadSceneNow("Fuzz");
  world.Instantiate(prefab);
  world.Step(1.0f / 60.0f);
  world.SetSceneSource({});
  world.SetPrefabSource({});
  world.LoadSceneNow("Empty");
  return 0;
}
