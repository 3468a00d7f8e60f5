// Writes zip archives deterministically: entries in the order added, a fixed
// time stamp, deflated when that makes them smaller and stored otherwise.
// The same entries always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace huebox::bundler {

class ZipWriter {
 public:
  void Add(std::string path, std::vector<std::uint8_t> data);
  std::vector<std::uint8_t> Finish() const;
  std::size_t EntryCount() const { return entries.size(); }

 private:
  struct Entry {
    std::string path;
    std::vector<std::uint8_t> data;
  };
  std::vector<Entry> entries;
};

}  // namespace huebox::bundler
