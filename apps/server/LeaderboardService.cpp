/*
 * Answers leaderboard messages: Handle checks the id and the body's size, parses the JSON and
 * passes it to the method for that id, which checks its fields, calls the store and builds the
 * answer. Register hands out a token that PostLevel later asks for, and both give the store its
 * hash. A StoreError on the way becomes an answer code. Players and levels live in the store; the
 * limiter is kept here from one message to the next.
 */
#include "apps/server/LeaderboardService.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "services/leaderboard/LeaderboardProtocol.h"

namespace huebox::server {

namespace P = LeaderboardProtocol;
using nlohmann::json;

// Stands outside the unnamed namespace because the header names this type in its private methods,
// which spares the header the JSON library.
struct Request {
  json body;
};

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// 16 random bytes become 32 hex digits. A failing random source throws StoreError, so Handle
// answers it with StoreUnavailable.
std::string NewToken() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw StoreError("no random source");
  return Hex(bytes, sizeof bytes);
}

Answer Error(std::int32_t code) { return {code, "{}"}; }

// An integer member within [low, high], or nothing.
std::optional<std::int64_t> IntegerField(const json& body, const char* name, std::int64_t low, std::int64_t high) {
  const auto it = body.find(name);
  if (it == body.end() || !it->is_number_integer()) return std::nullopt;
  // 5.0 does not count as an integer above. An unsigned value beyond INT64_MAX turns negative here
  // and then fails low, which is 0 or 1 in the calls below.
  const auto value = it->get<std::int64_t>();
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A player name: 1 to kMaxNameBytes bytes of valid UTF-8 without control characters.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > P::kMaxNameBytes) return false;
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The lead byte tells the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte in this
    // place gives 0 and is refused.
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Keeps the loop below from reading past the end when the last character is cut short.
    if (length == 0 || i + length > name.size()) return false;
    if (length == 1 && (c < 0x20 || c == 0x7F)) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

json EntriesJson(const std::vector<RankedEntry>& entries) {
  json list = json::array();
  for (const auto& e : entries) list.push_back({{"rank", e.rank}, {"playerId", e.playerId}, {"name", e.name}, {"level", e.level}});
  return list;
}

}  // namespace

std::string HashToken(const std::string& token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  return Hex(digest, sizeof digest);
}

LeaderboardService::LeaderboardService(LeaderboardStore& store, ServiceOptions options)
    : store(store), options(options), limiter(options.postsPerSecond, options.postBurst, options.clock ? options.clock : [] {
        // A steady clock, so that setting the system time does not disturb the limits.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }) {}

Answer LeaderboardService::Handle(int msgId, std::string_view body) {
  if (msgId != P::Register && msgId != P::PostLevel && msgId != P::Top && msgId != P::Around) {
    return Error(P::UnknownMessage);
  }
  if (body.size() > P::kMaxBodyBytes) return Error(P::BadBody);
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object and so
  // fails the next check.
  Request request{json::parse(body.begin(), body.end(), nullptr, false)};
  if (!request.body.is_object()) return Error(P::BadBody);
  try {
    switch (msgId) {
      case P::Register: return Register(request);
      case P::PostLevel: return PostLevel(request);
      case P::Top: return Top(request);
      default: return Around(request);
    }
  } catch (const StoreError&) {
    return Error(P::StoreUnavailable);
  }
}

Answer LeaderboardService::Register(const Request& request) {
  const auto name = request.body.find("name");
  if (name == request.body.end() || !name->is_string() || !ValidName(name->get<std::string>())) return Error(P::BadBody);
  const std::string token = NewToken();
  // The store gets the hash; the token itself goes out in this one answer, so the client has to
  // keep it.
  const std::int64_t id = store.AddPlayer(name->get<std::string>(), HashToken(token));
  return {P::Ok, json{{"playerId", id}, {"token", token}}.dump()};
}

Answer LeaderboardService::PostLevel(const Request& request) {
  const auto id = IntegerField(request.body, "playerId", 1, INT64_MAX);
  const auto token = request.body.find("token");
  const auto level = request.body.find("level");
  if (!id || token == request.body.end() || !token->is_string() || token->get<std::string>().size() > 64 ||
      level == request.body.end() || !level->is_number_integer()) {
    return Error(P::BadBody);
  }
  const auto value = level->get<std::int64_t>();
  // A whole number out of range gets its own code, apart from BadBody. The check also makes the
  // cast to int below exact.
  if (value < 1 || value > options.lastLevel) return Error(P::BadLevel);
  // A refused post ends here, before the hash and the store call.
  if (!limiter.Allow(*id)) return Error(P::RateLimited);
  const PostOutcome outcome = store.PostLevel(*id, HashToken(token->get<std::string>()), int(value));
  if (!outcome.accepted) return Error(P::BadToken);
  return {P::Ok, json{{"level", outcome.best}, {"rank", outcome.rank}}.dump()};
}

Answer LeaderboardService::Top(const Request& request) {
  const auto count = IntegerField(request.body, "count", 1, P::kMaxTopCount);
  if (!count) return Error(P::BadBody);
  return {P::Ok, json{{"entries", EntriesJson(store.Range(1, int(*count)))}}.dump()};
}

Answer LeaderboardService::Around(const Request& request) {
  const auto id = IntegerField(request.body, "playerId", 1, INT64_MAX);
  const auto radius = IntegerField(request.body, "radius", 0, P::kMaxRadius);
  if (!id || !radius) return Error(P::BadBody);
  const auto own = store.Find(*id);
  if (!own) return Error(P::NotRanked);
  // At rank 2 with radius 5, first is 1 instead of -3 and the count is 2 + 5 - 1 + 1 = 7, so ranks
  // 1 to 7 are asked for. At rank 10 with radius 3 it is 7 to 13.
  const std::int64_t first = std::max<std::int64_t>(1, own->rank - *radius);
  const auto entries = store.Range(first, int(own->rank + *radius - first + 1));
  return {P::Ok, json{{"rank", own->rank}, {"level", own->level}, {"entries", EntriesJson(entries)}}.dump()};
}

}  // namespace huebox::server
