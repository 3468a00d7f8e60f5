// Time of one durable preference write (an int upsert that is on disk when the
// call returns), as a median over many writes to a store in a scratch folder.
// Usage: bench_prefs [folder] [writes]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path folder =
      argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("huebox-bench-prefs-" + std::to_string(::getpid()));
  const int writes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5000;
  fs::remove_all(folder);
  engine::PlayerPrefs::Open(folder);
  if (!engine::PlayerPrefs::IsPersistent()) {
    std::fprintf(stderr, "bench_prefs: the store could not be opened in %s\n", folder.c_str());
    return 1;
  }
  // A realistic table: the game's keys plus some more.
  for (int i = 0; i < 50; ++i) engine::PlayerPrefs::SetInt("warm." + std::to_string(i), i);

  std::vector<double> micros;
  micros.reserve(std::size_t(writes));
  const char* keys[] = {"level_id", "skin_index0", "bgm_enabled", "language_index"};
  for (int i = 0; i < writes; ++i) {
    const auto start = std::chrono::steady_clock::now();
    engine::PlayerPrefs::SetInt(keys[i % 4], i);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  engine::PlayerPrefs::Close();
  fs::remove_all(folder);

  std::sort(micros.begin(), micros.end());
  const auto at = [&](double q) { return micros[std::size_t(q * double(micros.size() - 1))]; };
  std::printf("writes: %d\np10_us: %.1f\np90_us: %.1f\np99_us: %.1f\nmedian_us: %.1f\n", writes, at(0.10), at(0.90),
              at(0.99), at(0.50));
  return 0;
}
