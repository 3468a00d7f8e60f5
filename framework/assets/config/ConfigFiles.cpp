/*
 * Runs queued load commands one per call, in the order they were added, and keeps the parsed
 * tables by type name. A command parses again into the table already registered under its name, or
 * else creates a table, parses it and registers it. Looking up a name that is not registered
 * throws.
 */
#include "framework/assets/config/ConfigFiles.h"

namespace TamberGameFramework {

void ConfigFiles::AddConfigCommand(ConfigCommand command) {
  pendingCommands.push_back(std::move(command));
  ++TotalCount;
}

void ConfigFiles::ExecOneCommand() {
  if (pendingCommands.empty()) return;
  // The command leaves the queue before it runs, so one that throws is not run again by the next
  // call.
  const ConfigCommand command = std::move(pendingCommands.front());
  pendingCommands.pop_front();
  command.Execute(*this);
}

void ConfigFiles::AddConfigFile(const std::string& name, std::shared_ptr<ConfigFile> file) {
  GeneralUtils::Assert(!configFiles.contains(name), "ConfigFiles.AddConfigFile, duplicated key!");
  configFiles[name] = std::move(file);
}

ConfigFile* ConfigFiles::GetConfigFileFromTypeName(const std::string& typeName) const {
  const auto it = configFiles.find(typeName);
  if (it == configFiles.end()) {
    throw engine::Exception(fmt::format("Config file with type: {0} is not loaded!", typeName));
  }
  return it->second.get();
}

void ConfigCommand::Execute(ConfigFiles& configFiles) const {
  if (configFiles.ContainsConfigFile(typeName)) {
    configFiles.GetConfigFileFromTypeName(typeName)->ParseFromFile(filePath);
    return;
  }
  // Parsing comes before registration, so a table whose parse throws never becomes visible to
  // lookups.
  std::shared_ptr<ConfigFile> file = type();
  file->ParseFromFile(filePath);
  configFiles.AddConfigFile(typeName, std::move(file));
}

std::string ConfigCommand::GetFileName() const { return GeneralUtils::GetFileName(filePath); }

}  // namespace TamberGameFramework
