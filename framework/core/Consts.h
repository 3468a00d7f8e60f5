// The application's layer constants, looked up once in the engine's layer table.
#pragma once

#include <cstdint>

namespace TamberGameFramework {

struct Consts {
  static int LayerBit_Default();
  static int LayerBit_GUI();
  static int LayerBit_Everything();
  static std::uint32_t LayerMask_Default();
  static std::uint32_t LayerMask_UI();
  static std::uint32_t LayerMask_VUI();
  static std::uint32_t LayerMask_HiddenVUI();
};

}  // namespace TamberGameFramework
