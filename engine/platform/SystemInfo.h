// Facts about the machine: graphics device (from the GL driver once the
// renderer runs, "Null Device" without one), processor, memory, and a device
// id that stays the same for one installation.
#pragma once

#include <string>

namespace engine {

class SystemInfo {
 public:
  static std::string GraphicsDeviceName();
  static std::string GraphicsDeviceVendor();
  // Megabytes; 0 where the driver does not report it.
  static int GraphicsMemorySize();
  static std::string ProcessorType();
  static int ProcessorFrequency();  // MHz, 0 when unknown
  static int ProcessorCount();
  static int SystemMemorySize();  // MB
  static std::string OperatingSystem();
  // 32 hex digits, made once and kept in the persistent data folder as
  // "device_id"; a new one is made when that file is missing or damaged.
  static std::string DeviceUniqueIdentifier();

  // Pure helpers, for the facts read from Linux's files.
  static std::string ProcessorTypeFromCpuInfo(const std::string& cpuinfo);
  static int FrequencyFromCpuInfo(const std::string& cpuinfo);
  static bool IsValidDeviceId(const std::string& id);
};

}  // namespace engine
