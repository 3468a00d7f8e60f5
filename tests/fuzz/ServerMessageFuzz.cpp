// The leaderboard server's messages: the first byte picks the message id
// (register, post a level, top N, around a player, or an unknown one), the
// rest is the body as a client would send it.
#include <unistd.h>

#include <filesystem>

#include "apps/server/LeaderboardService.h"
#include "apps/server/SqliteStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Setup();
  static huebox::server::SqliteStore store(std::filesystem::temp_directory_path() /
                                           ("huebox-fuzz-server-" + std::to_string(::getpid()) + ".db"));
  static huebox::server::LeaderboardService service(store, huebox::server::ServiceOptions{});
  if (size == 0) return 0;
  const int msgId = 1000 + data[0] % 6;  // 1000 and 1005 are not messages of the server
  service.Handle(msgId, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
