/*
 * Sends leaderboard requests and turns the answers into the rows the board shows. Init picks the
 * server and decides between online and offline, Start restores saved credentials or registers,
 * and PostLevel and RefreshBoard then send requests whose answers come back through the registered
 * handlers. Offline answers are JSON too and carry a "local" flag, by which the handlers tell them
 * from the server's. The player id and token gate the online posts, and a level won before they
 * exist waits in pendingLevel. Each change to the rows raises the revision.
 */
#include "services/leaderboard/LeaderboardSystem.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/BuildSettings.h"
#include "engine/social/LocalGameServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/leaderboard/LeaderboardProtocol.h"
#include "services/social/GameServicesIds.h"

namespace huebox {

namespace P = LeaderboardProtocol;
using nlohmann::json;
using TamberGameFramework::NetworkResponse;

namespace {

// The credentials belong to the server they came from.
constexpr const char* kServerKey = "leaderboard_server";
constexpr const char* kPlayerIdKey = "leaderboard_player_id";
constexpr const char* kTokenKey = "leaderboard_token";
// Registered beside the server's own answer codes; its handler takes the board offline.
constexpr std::int32_t kUnreachable = 99999;

// A function-local static is built on first use, so the override can be set at any point before
// Init reads it.
std::string& ServerOverride() {
  static std::string url;
  return url;
}

engine::social::LocalGameServices* LocalServices() {
  // Null when the social client is some other provider; both callers check for that.
  return dynamic_cast<engine::social::LocalGameServices*>(&engine::social::Client());
}

// The name the local provider shows once signed in; before that the same account name.
std::string PlayerName() {
  if (auto* local = LocalServices(); local && !local->PlayerName().empty()) return local->PlayerName();
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "Player";
}

// At most `bytes` bytes of a UTF-8 name, never ending inside a character.
std::string CutName(const std::string& name, std::size_t bytes) {
  if (name.size() <= bytes) return name;
  // If the first byte left out is a continuation byte, the cut falls inside a character and moves
  // back to its start. Cutting "aé" (3 bytes) to 2 finds the second byte of "é" at index 2, steps
  // back to 1 and returns "a".
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// With exceptions turned off, malformed text gives a discarded value. It is not an object, so the
// is_object check in each handler covers it.
json BodyOf(NetworkResponse& response) { return json::parse(response.ReadAll(), nullptr, false); }

}  // namespace

void LeaderboardSystem::SetServerOverride(std::string url) { ServerOverride() = std::move(url); }

bool LeaderboardSystem::ParseServer(const std::string& url, std::string& hostOut, int& portOut) {
  std::string rest = url;
  if (rest.rfind("http://", 0) == 0) rest = rest.substr(7);
  while (!rest.empty() && rest.back() == '/') rest.pop_back();
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0 || rest.find('/') != std::string::npos) return false;
  int value = 0;
  const std::string digits = rest.substr(colon + 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text after the colon must be a number, so "80a" fails although from_chars reads 80
  // from it.
  if (error != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 65535) return false;
  hostOut = rest.substr(0, colon);
  portOut = value;
  return true;
}

TamberGameFramework::BaseSystem* LeaderboardSystem::Init() {
  HttpBaseSystem<LeaderboardSystem>::Init();
  const std::string url =
      ServerOverride().empty() ? engine::BuildSettings::GetString(kServerSetting) : ServerOverride();
  host.clear();
  if (!url.empty() && !ParseServer(url, host, port)) {
    engine::Debug::LogError("#LeaderboardSystem::Init, not a server address: " + url);
    host.clear();
  }
  // The application's offline switch, or no server: the local board answers.
  if (!HasServer()) doOffline = true;
  return this;
}

void LeaderboardSystem::RegisterMsgHandlers() {
  HttpBaseSystem<LeaderboardSystem>::RegisterMsgHandlers();
  RegisterMsgHandler(P::Register, [this](NetworkResponse& r) { OnRegistered(r); });
  RegisterMsgHandler(P::PostLevel, [this](NetworkResponse& r) { OnPosted(r); });
  RegisterMsgHandler(P::Top, [this](NetworkResponse& r) { OnTop(r); });
  RegisterMsgHandler(P::Around, [this](NetworkResponse& r) { OnAround(r); });
  RegisterErrorHandler(P::BadToken, [this](NetworkResponse& r) { OnBadToken(r); });
  RegisterErrorHandler(kUnreachable, [this](NetworkResponse&) { GoOffline(); });
  // A player without a level yet has no rank; too many posts are dropped.
  RegisterErrorHandler(P::NotRanked, [this](NetworkResponse&) {
    // An earlier rank must not stay on show once the server says there is none.
    own.reset();
    ++revision;
  });
  RegisterErrorHandler(P::RateLimited, [](NetworkResponse&) {});
  // Refused outright: a later request may register again.
  for (const std::int32_t code : {P::BadBody, P::StoreUnavailable, P::Unauthorized}) {
    RegisterErrorHandler(code, [this](NetworkResponse& r) {
      engine::Debug::LogWarning(
          fmt::format("#LeaderboardSystem::HandleProtocolResponse, msg id: {}, refused with code {}", r.MsgId, r.ErrorCode));
      // Register does nothing while this flag is set, so a refusal that left it set would block
      // every later attempt.
      registering = false;
    });
  }
}

void LeaderboardSystem::RegisterOfflineHandlers() {
  HttpBaseSystem<LeaderboardSystem>::RegisterOfflineHandlers();
  // The local provider keeps every won level already; offline, the board is its board.
  auto answer = [](const std::string& text, const ResponseCallback& callback, int msgId) {
    callback(TamberGameFramework::HttpResponse::Create(msgId, std::vector<std::uint8_t>(text.begin(), text.end()),
                                                        "", P::Ok));
  };
  RegisterOfflineMsgHandler(P::Top, [answer](std::istream&, const ResponseCallback& callback) {
    json entries = json::array();
    if (auto* local = LocalServices()) {
      std::int64_t rank = 1;
      for (const auto& e : local->TopScores(GameServicesIds::leaderboard_level_rank(), kTopCount)) {
        // Ranks count up from 1 in the order the provider returns. Player id 0 keeps OnTop from
        // marking any of these rows as the player's own.
        entries.push_back({{"rank", rank++}, {"playerId", 0}, {"name", e.player}, {"level", e.score}});
      }
    }
    answer(json{{"entries", entries}, {"local", true}}.dump(), callback, P::Top);
  });
  RegisterOfflineMsgHandler(P::PostLevel, [answer](std::istream& body, const ResponseCallback& callback) {
    const json request = json::parse(body, nullptr, false);
    const int level = request.is_object() ? request.value("level", 0) : 0;
    answer(json{{"level", level}, {"rank", 0}, {"local", true}}.dump(), callback, P::PostLevel);
  });
  RegisterOfflineMsgHandler(P::Around, [answer](std::istream&, const ResponseCallback& callback) {
    answer(json{{"local", true}}.dump(), callback, P::Around);
  });
  RegisterOfflineMsgHandler(P::Register, [answer](std::istream&, const ResponseCallback& callback) {
    answer(json{{"local", true}}.dump(), callback, P::Register);
  });
}

void LeaderboardSystem::Start() {
  if (!HasServer()) return;
  if (TamberGameFramework::NetworkManager* manager = TamberGameFramework::NetworkManager::Get()) {
    manager->HttpServerHost = host;
    manager->HttpServerPort = port;
  }
  const std::string server = host + ":" + std::to_string(port);
  // Credentials saved for another server are left unused, and the player registers with this one
  // instead.
  if (engine::PlayerPrefs::GetString(kServerKey) == server) {
    // Empty or unreadable text parses to 0, which counts as not registered.
    playerId = std::strtoll(engine::PlayerPrefs::GetString(kPlayerIdKey).c_str(), nullptr, 10);
    token = engine::PlayerPrefs::GetString(kTokenKey);
  }
  if (!Registered() || token.empty()) Register();
}

void LeaderboardSystem::Register() {
  // One registration runs at a time; a second call while it is under way returns here.
  if (registering || doOffline) return;
  registering = true;
  DoHttpRequest(P::Register, json{{"name", CutName(PlayerName(), P::kMaxNameBytes)}});
}

void LeaderboardSystem::PostLevel(int level) {
  if (level < 1) return;
  ComeBackOnline();
  if (!doOffline && !Registered()) {
    // Only the highest waiting level is kept: after 12, a 9 changes nothing. OnRegistered sends
    // it.
    pendingLevel = std::max(pendingLevel, level);
    Register();
    return;
  }
  SendPost(level);
}

void LeaderboardSystem::SendPost(int level) {
  DoHttpRequest(P::PostLevel, json{{"playerId", playerId}, {"token", token}, {"level", level}});
}

void LeaderboardSystem::RefreshBoard() {
  ComeBackOnline();
  DoHttpRequest(P::Top, json{{"count", kTopCount}});
  // Radius 0 asks for the player's own place without neighbours. The request needs a player id, so
  // it is left out until registration is done.
  if (!doOffline && Registered()) DoHttpRequest(P::Around, json{{"playerId", playerId}, {"radius", 0}});
}

void LeaderboardSystem::GoOffline() {
  registering = false;
  if (!HasServer()) return;
  engine::Debug::LogWarning("#LeaderboardSystem::GoOffline, the server cannot be reached; the board stays local");
  doOffline = true;
  // Starts the waiting time that ComeBackOnline measures.
  offlineSince = TamberGameFramework::NetworkManager::Now();
  ++revision;
}

void LeaderboardSystem::ComeBackOnline() {
  // A negative offlineSince means the system was offline from the start and not through a lost
  // connection, so no retry is made.
  if (!HasServer() || !doOffline || offlineSince < 0.0) return;
  // No timer runs; the wait is checked when a level is posted or the board is refreshed. After a
  // loss at 100 seconds, a request at 150 stays local and one at 160 tries the server.
  if (TamberGameFramework::NetworkManager::Now() - offlineSince < kRetryAfterSeconds) return;
  doOffline = false;
  offlineSince = -1.0;
  if (!Registered()) Register();
}

void LeaderboardSystem::OnRegistered(NetworkResponse& response) {
  // Cleared before the body is checked, so an unusable answer still leaves room for another
  // attempt.
  registering = false;
  const json body = BodyOf(response);
  if (!body.is_object() || body.value("local", false)) return;
  const auto id = body.find("playerId");
  const auto secret = body.find("token");
  if (id == body.end() || !id->is_number_integer() || secret == body.end() || !secret->is_string()) return;
  playerId = id->get<std::int64_t>();
  token = secret->get<std::string>();
  engine::PlayerPrefs::SetString(kServerKey, host + ":" + std::to_string(port));
  engine::PlayerPrefs::SetString(kPlayerIdKey, std::to_string(playerId));
  engine::PlayerPrefs::SetString(kTokenKey, token);
  // The id and token are in place by now, and SendPost needs both. The exchange empties the
  // pending level, so it is sent once.
  if (pendingLevel > 0) SendPost(std::exchange(pendingLevel, 0));
}

void LeaderboardSystem::OnPosted(NetworkResponse& response) {
  const json body = BodyOf(response);
  if (!body.is_object() || body.value("local", false)) return;
  const int best = body.value("level", 0);
  const std::int64_t rank = body.value("rank", std::int64_t(0));
  if (rank > 0) {
    own = Row{rank, PlayerName(), best, true};
    ++revision;
  }
}

void LeaderboardSystem::OnTop(NetworkResponse& response) {
  const json body = BodyOf(response);
  if (!body.is_object()) return;
  // This flag alone does not make the board global: HasGlobalBoard also requires that the system
  // is not offline.
  globalBoard = !body.value("local", false);
  top.clear();
  if (const auto entries = body.find("entries"); entries != body.end() && entries->is_array()) {
    for (const auto& e : *entries) {
      if (!e.is_object()) continue;
      const std::int64_t id = e.value("playerId", std::int64_t(0));
      // The id > 0 test matters before registration, when playerId is 0 and would match every
      // entry without an id.
      top.push_back(Row{e.value("rank", std::int64_t(0)), e.value("name", std::string()), e.value("level", 0),
                        id > 0 && id == playerId});
    }
  }
  ++revision;
}

void LeaderboardSystem::OnAround(NetworkResponse& response) {
  const json body = BodyOf(response);
  if (!body.is_object() || body.value("local", false)) return;
  const std::int64_t rank = body.value("rank", std::int64_t(0));
  if (rank > 0) own = Row{rank, PlayerName(), body.value("level", 0), true};
  ++revision;
}

void LeaderboardSystem::OnBadToken(NetworkResponse&) {
  // The server forgot the player (a new store): register again.
  playerId = 0;
  // Both credentials are dropped and the flag is cleared before Register is called, because a flag
  // still set would make it return at once.
  token.clear();
  registering = false;
  Register();
}

}  // namespace huebox
