/*
 * Keeps process-wide paths and two atomic flags behind static functions. Until a configuration
 * folder is set, ConfigPath answers with the data folder, including later changes to it. Quit only
 * raises a flag, which stays up until ClearQuitRequest.
 */
#include "engine/core/Application.h"

#include <atomic>

namespace engine {
namespace {
std::filesystem::path& DataPath() {
  // The working directory is read once, on first use; changing it afterwards does not move the
  // data folder.
  static std::filesystem::path path = std::filesystem::current_path() / "huebox-data";
  return path;
}
std::filesystem::path& ConfigFolder() {
  static std::filesystem::path path;
  return path;
}
std::atomic<bool> runInBackground{false};
std::atomic<bool> quitRequested{false};
}  // namespace

std::string Application::Version() { return HUEBOX_VERSION; }
const std::filesystem::path& Application::PersistentDataPath() { return DataPath(); }
void Application::SetPersistentDataPath(std::filesystem::path path) { DataPath() = std::move(path); }
const std::filesystem::path& Application::ConfigPath() {
  return ConfigFolder().empty() ? DataPath() : ConfigFolder();
}
void Application::SetConfigPath(std::filesystem::path path) { ConfigFolder() = std::move(path); }
bool Application::RunInBackground() { return runInBackground; }
void Application::SetRunInBackground(bool value) { runInBackground = value; }
void Application::Quit() { quitRequested = true; }
bool Application::IsQuitRequested() { return quitRequested; }
void Application::ClearQuitRequest() { quitRequested = false; }

}  // namespace engine
