/*
 * Turns a stage into JSON text and, as a separate step, puts any text on disk. Saving goes through
 * a temporary file that is written, synced and closed before it is renamed over the target, and
 * the folder is synced last. A failure up to and including the rename is reported and leaves the
 * target as it was.
 */
#include "game/level/stage/StageWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace huebox {

float CanonicalSpeed(float speed) { return float(std::round(double(speed) * 100.0) / 100.0); }

std::string WriteStage(const StageConfig& stage) {
  using nlohmann::ordered_json;
  // The ordered variant keeps keys as inserted, where the plain json type would sort them by name.
  ordered_json monsters = ordered_json::array();
  for (const MonsterConfig& m : stage.MonsterConfigs) {
    // Stays a double on purpose: the float 1.2 widened unrounded would be written as
    // 1.2000000476837158, the rounded double as 1.2.
    const double speed = std::round(double(m.Speed) * 100.0) / 100.0;
    monsters.push_back({{"X", m.X},
                        {"Y", m.Y},
                        {"MoveDirection", int(m.MoveDirection)},
                        {"Speed", speed},
                        {"FirstOffset", m.FirstOffset},
                        {"SecondOffset", m.SecondOffset},
                        {"LightSource", m.LightSource}});
  }
  ordered_json obstacles = ordered_json::array();
  for (const ObstacleConfig& o : stage.ObstacleConfigs) {
    obstacles.push_back({{"X", o.X}, {"Y", o.Y}, {"LightSource", o.LightSource}});
  }
  const ordered_json root = {{"MonsterConfigs", monsters}, {"ObstacleConfigs", obstacles}};
  return root.dump(2) + "\n";
}

namespace {

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// write may take only part of the text, so the loop goes on from where it stopped. An interrupted
// call is repeated, and a result of zero counts as failure, since retrying it could loop forever.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

bool SaveFileAtomically(const std::filesystem::path& path, const std::string& text, std::string* error) {
  // A bare file name has an empty parent, which stands for the current folder.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    return Fail(error, fmt::format("the folder '{}' does not exist", folder.string()));
  }
  const auto suffix = std::random_device{}();
  // It sits beside the target because rename cannot cross file systems. The random suffix keeps
  // two writers apart, and O_EXCL makes open fail on a name already taken.
  const std::filesystem::path temporary = folder / fmt::format(".{}.{:08x}.tmp", path.filename().string(), suffix);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, fmt::format("cannot write '{}': {}", temporary.string(), std::strerror(errno)));
  // Synced before the rename; otherwise a power loss could leave the new name on incomplete data.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    std::filesystem::remove(temporary, ec);
    return Fail(error, fmt::format("cannot write '{}': {}", temporary.string(), std::strerror(writeErrno)));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // Saved first because remove may change errno.
    const int renameErrno = errno;
    std::filesystem::remove(temporary, ec);
    return Fail(error, fmt::format("cannot replace '{}': {}", path.string(), std::strerror(renameErrno)));
  }
  // The rename itself is durable once the folder is synced.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace huebox
