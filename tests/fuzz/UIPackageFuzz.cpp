// UI packages: parsed, and every component built.
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIPackage.h"
#include "tests/fuzz/FuzzSupport.h"

// Registers the package before building from it, and empties the registry afterwards so that the
// next input starts without it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Setup();
  auto package = engine::ui::UIPackage::LoadFromJson("Fuzz", fuzzing::Text(data, size),
                                                      [](const std::string&) { return nullptr; });
  engine::ui::UIPackage::AddPackage(package);
  for (const std::string& name : package->ComponentNames()) {
    // A name may yield no object; one that is built is disposed of at once.
    if (auto object = package->CreateObject(name)) object->Dispose();
  }
  engine::ui::UIPackage::RemoveAllPackages();
  return 0;
}
