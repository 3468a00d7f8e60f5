// Writes every event the bus delivers to a file, one JSON line each:
// {"frame":12,"event":"Game.Start","Level":1,"IsDark":false}.
#pragma once

#include <fstream>
#include <string>

namespace huebox {

class EventDump {
 public:
  // False (with the reason in *error) when the file cannot be written.
  bool Open(const std::string& path, std::string* error);
  ~EventDump();

 private:
  std::ofstream out;
};

}  // namespace huebox
