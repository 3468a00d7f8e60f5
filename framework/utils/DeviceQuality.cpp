/*
 * Sorts a device into a quality level from its hardware facts. CurrentDeviceFacts reads them from
 * the engine, ClassifyDevice judges only what it is given, and RecommendedDeviceQualityLevel joins
 * the two.
 */
#include "framework/utils/DeviceQuality.h"

#include "engine/platform/SystemInfo.h"
#include "framework/utils/EngineUtils.h"

namespace TamberGameFramework {
namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Both limits are exclusive: with 2000 and 1500, a value of 2000 scores 2 and 2001 scores 3.
int Score(int value, int high, int medium) { return value > high ? 3 : value > medium ? 2 : 1; }

}  // namespace

eDeviceQualityLevels ClassifyDevice(const DeviceFacts& f) {
  if (Contains(f.graphicsDeviceName, "Radeon") || Contains(f.graphicsDeviceName, "Quadro") ||
      Contains(f.graphicsDeviceName, "GeForce") || Contains(f.processorType, "Intel") ||
      Contains(f.processorType, "AMD") || Contains(f.graphicsDeviceVendor, "NVIDIA") ||
      Contains(f.graphicsDeviceVendor, "AMD")) {
    return eDeviceQualityLevels::HIGH;
  }
  const int cores = f.processorCount >= 5 ? 3 : f.processorCount == 4 ? 2 : 1;
  const int total = Score(f.processorFrequency, 2000, 1500) + Score(f.systemMemorySize, 4096, 3000) + cores +
                    Score(f.graphicsMemorySize, 500, 200);
  // Twelve needs the top score in all four. 1800 MHz, 4096 MB, 8 cores and 300 MB of graphics
  // memory give 2 + 2 + 3 + 2 = 9, which is MEDIUM.
  if (total >= 12) return eDeviceQualityLevels::HIGH;
  return total >= 8 ? eDeviceQualityLevels::MEDIUM : eDeviceQualityLevels::LOW;
}

DeviceFacts CurrentDeviceFacts() {
  using engine::SystemInfo;
  // The values must follow the field order of DeviceFacts; two swapped integers would still
  // compile.
  return {SystemInfo::GraphicsDeviceName(), SystemInfo::GraphicsDeviceVendor(), SystemInfo::ProcessorType(),
          SystemInfo::ProcessorFrequency(), SystemInfo::SystemMemorySize(),     SystemInfo::ProcessorCount(),
          SystemInfo::GraphicsMemorySize()};
}

eDeviceQualityLevels EngineUtils::RecommendedDeviceQualityLevel() { return ClassifyDevice(CurrentDeviceFacts()); }

}  // namespace TamberGameFramework
