// System information from SDL, the GL driver and Linux's /proc and /sys files.
#include "engine/platform/SystemInfo.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Null both when there is no current world and when that world has no render system, so the
// graphics getters below test one pointer for both cases.
RenderSystem* CurrentRenderSystem() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<RenderSystem>() : nullptr;
}

// Text of nothing but whitespace gives an empty string, which callers read as "no value".
std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A file that cannot be opened gives an empty string rather than an error. It is read through the
// stream buffer to the end, since files under /proc do not report a usable size beforehand.
std::string ReadWhole(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value after "key:" on the first line that starts with key.
std::string CpuInfoField(const std::string& cpuinfo, const std::string& key) {
  std::istringstream in(cpuinfo);
  std::string line;
  while (std::getline(in, line)) {
    // rfind with position 0 only tests whether the line begins with key. The test is
    // case-sensitive, so "Processor" does not match a "processor : 0" line.
    if (line.rfind(key, 0) != 0) continue;
    const auto colon = line.find(':');
    if (colon != std::string::npos) return Trim(line.substr(colon + 1));
  }
  return {};
}

}  // namespace

std::string SystemInfo::GraphicsDeviceName() {
  RenderSystem* r = CurrentRenderSystem();
  return r ? r->GraphicsDeviceName() : "Null Device";
}

std::string SystemInfo::GraphicsDeviceVendor() {
  RenderSystem* r = CurrentRenderSystem();
  return r ? r->GraphicsDeviceVendor() : "";
}

int SystemInfo::GraphicsMemorySize() {
  RenderSystem* r = CurrentRenderSystem();
  return r ? r->GraphicsMemoryMb() : 0;
}

std::string SystemInfo::ProcessorTypeFromCpuInfo(const std::string& cpuinfo) {
  // The order of the keys decides, not the order of lines in the text: "Hardware" counts only when
  // "model name" is absent or has an empty value.
  for (const char* key : {"model name", "Hardware", "Processor", "cpu model"}) {
    if (auto value = CpuInfoField(cpuinfo, key); !value.empty()) return value;
  }
  return {};
}

int SystemInfo::FrequencyFromCpuInfo(const std::string& cpuinfo) {
  const std::string mhz = CpuInfoField(cpuinfo, "cpu MHz");
  // stod throws on text that is not a number or is out of range, and both end as 0. The fraction
  // is cut off, so "2394.456" gives 2394.
  try {
    return mhz.empty() ? 0 : int(std::stod(mhz));
  } catch (const std::exception&) {
    return 0;
  }
}

std::string SystemInfo::ProcessorType() {
  // Worked out on the first call and kept for the rest of the run, so the file is read once.
  static const std::string type = [] {
    std::string found = ProcessorTypeFromCpuInfo(ReadWhole("/proc/cpuinfo"));
    return found.empty() ? std::string(SDL_GetPlatform()) + " processor" : found;
  }();
  return type;
}

int SystemInfo::ProcessorFrequency() {
  static const int mhz = [] {
    // The rated maximum when the kernel gives it, else what cpuinfo reports now.
    const std::string max = Trim(ReadWhole("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    try {
      // The kernel gives this value in kHz: "3600000" becomes 3600 MHz. Text that does not parse
      // falls through to cpuinfo.
      if (!max.empty()) return int(std::stoll(max) / 1000);
    } catch (const std::exception&) {
    }
    return FrequencyFromCpuInfo(ReadWhole("/proc/cpuinfo"));
  }();
  return mhz;
}

int SystemInfo::ProcessorCount() { return SDL_GetCPUCount(); }

int SystemInfo::SystemMemorySize() { return SDL_GetSystemRAM(); }

std::string SystemInfo::OperatingSystem() { return SDL_GetPlatform(); }

bool SystemInfo::IsValidDeviceId(const std::string& id) {
  // The cast matters because isxdigit is undefined for negative values, which a plain char from a
  // damaged file can hold.
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string SystemInfo::DeviceUniqueIdentifier() {
  const auto path = Application::PersistentDataPath() / "device_id";
  // A stored id is used only if it passes the check after trimming, which also removes the newline
  // written below.
  if (auto stored = ReadTextFile(path)) {
    const std::string id = Trim(*stored);
    if (IsValidDeviceId(id)) return id;
  }
  std::random_device device;
  std::string id;
  // Four 32-bit numbers of eight digits each make the 32. Without the zero padding, a small number
  // would shorten the id and IsValidDeviceId would reject it on the next read.
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", std::uint32_t(device()));
  // With an error code the call does not throw. A folder that could not be made shows up as a
  // failed stream below.
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::trunc);
  out << id << "\n";
  if (!out) Debug::LogWarning(fmt::format("The device id could not be stored in '{}'", path.string()));
  // The id is returned even when storing it failed; the next call then finds no valid file and
  // makes a different one.
  return id;
}

}  // namespace engine
