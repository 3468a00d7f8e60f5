/*
 * Resolves the application's layer numbers and masks by name and keeps them in one table for the
 * rest of the process. The accessors all read through Values(), so the first call to any of them
 * performs all seven lookups.
 */
#include "framework/core/Consts.h"

#include "engine/core/Layers.h"

namespace TamberGameFramework {
namespace {

struct Table {
  int bitDefault = engine::Layers::NameToLayer("Default");
  int bitGui = engine::Layers::NameToLayer("UI");
  int bitEverything = engine::Layers::NameToLayer("Everything");
  std::uint32_t maskDefault = engine::Layers::GetMask({"Default"});
  std::uint32_t maskUi = engine::Layers::GetMask({"UI"});
  std::uint32_t maskVui = engine::Layers::GetMask({"VUI"});
  std::uint32_t maskHiddenVui = engine::Layers::GetMask({"Hidden VUI"});
};

const Table& Values() {
  // The language guarantees that a local static is initialised once, even with concurrent first
  // calls. Layer names must be known to the engine by then.
  static const Table table;  // filled on first use
  return table;
}

}  // namespace

int Consts::LayerBit_Default() { return Values().bitDefault; }
int Consts::LayerBit_GUI() { return Values().bitGui; }
int Consts::LayerBit_Everything() { return Values().bitEverything; }
std::uint32_t Consts::LayerMask_Default() { return Values().maskDefault; }
std::uint32_t Consts::LayerMask_UI() { return Values().maskUi; }
std::uint32_t Consts::LayerMask_VUI() { return Values().maskVui; }
std::uint32_t Consts::LayerMask_HiddenVUI() { return Values().maskHiddenVui; }

}  // namespace TamberGameFramework
