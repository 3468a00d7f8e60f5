// The device's quality class, decided from the engine's system information:
// known desktop graphics or processors are HIGH; otherwise four scores of 1 to
// 3 points (processor frequency, system memory, processor count, graphics
// memory) add up to HIGH (12), MEDIUM (8 to 11) or LOW.
#pragma once

#include <string>

namespace TamberGameFramework {

enum class eDeviceQualityLevels { LOW = 0, MEDIUM = 1, HIGH = 2 };

struct DeviceFacts {
  std::string graphicsDeviceName;
  std::string graphicsDeviceVendor;
  std::string processorType;
  int processorFrequency = 0;  // MHz
  int systemMemorySize = 0;    // MB
  int processorCount = 0;
  int graphicsMemorySize = 0;  // MB
};

eDeviceQualityLevels ClassifyDevice(const DeviceFacts& facts);
// The facts of this device, from the engine.
DeviceFacts CurrentDeviceFacts();

}  // namespace TamberGameFramework
