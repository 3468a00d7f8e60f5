/*
 * Keeps a leaderboard in Redis by turning store calls into commands on a leased connection. A
 * Lease takes an idle Connection or opens one, and gives it back to the pool when it goes out of
 * scope, so the lock is held only while the pool itself is touched. Posting runs as a Lua script,
 * which Redis executes with no other command in between, so the token check, the comparison with
 * the best level and the new score belong together. Error replies and lost connections both come
 * out as StoreError.
 */
#include "apps/server/RedisStore.h"

#include <hiredis/hiredis.h>

#include <cmath>
#include <cstring>

namespace huebox::server {
namespace {

// Keeps the best level and answers {best, 0-based rank}; {-1} for a wrong token.
constexpr const char* kPostScript = R"lua(
local expected = redis.call('HGET', KEYS[3], ARGV[1])
if (not expected) or expected ~= ARGV[3] then return {-1, 0} end
local base = 1099511627776
local level = tonumber(ARGV[2])
local current = redis.call('ZSCORE', KEYS[1], ARGV[1])
if current then
  local best = math.floor(tonumber(current) / base)
  if best >= level then return {best, redis.call('ZREVRANK', KEYS[1], ARGV[1])} end
end
local arrival = redis.call('INCR', KEYS[2])
redis.call('ZADD', KEYS[1], level * base + (base - 1 - arrival), ARGV[1])
return {level, redis.call('ZREVRANK', KEYS[1], ARGV[1])}
)lua";

constexpr double kLevelBase = 1099511627776.0;  // 2^40

struct ReplyDeleter {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// A nil reply, such as the one for a hash field that does not exist, gives an empty string.
std::string Text(const redisReply* reply) {
  return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
             ? std::string(reply->str, reply->len)
             : std::string();
}

std::int64_t Integer(const redisReply* reply) {
  if (!reply) return 0;
  if (reply->type == REDIS_REPLY_INTEGER) return reply->integer;
  if (reply->type == REDIS_REPLY_STRING) return std::strtoll(reply->str, nullptr, 10);
  return 0;
}

// Undoes the packing of the score: for level 3 and arrival 1 it is 3 * 2^40 + 2^40 - 2, which
// divided by 2^40 is just under 4 and floors to 3.
int LevelOf(const std::string& score) { return int(std::floor(std::strtod(score.c_str(), nullptr) / kLevelBase)); }

}  // namespace

class RedisStore::Connection {
 public:
  Connection(const std::string& host, int port) {
    const timeval timeout{2, 0};
    context = redisConnectWithTimeout(host.c_str(), port, timeout);
    // The destructor does not run when a constructor throws, so the context is freed here, after
    // its message has been copied out of it.
    if (!context || context->err) {
      const std::string message = context ? context->errstr : "cannot allocate a connection";
      if (context) redisFree(context);
      context = nullptr;
      throw StoreError("redis " + host + ":" + std::to_string(port) + ": " + message);
    }
    // The first timeout covers connecting, this one the commands sent later.
    redisSetTimeout(context, timeout);
  }
  ~Connection() {
    if (context) redisFree(context);
  }
  bool Broken() const { return !context || context->err; }

  // Arguments are passed as binary-safe values, never spliced into a command text.
  Reply Command(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    Reply reply(static_cast<redisReply*>(redisCommandArgv(context, int(args.size()), argv.data(), lengths.data())));
    // When there is no reply hiredis has set context->err, so the Lease drops the connection. An
    // error reply leaves it usable, and it goes back to the pool.
    if (!reply) throw StoreError(std::string("redis: ") + (context->errstr[0] ? context->errstr : "no answer"));
    if (reply->type == REDIS_REPLY_ERROR) throw StoreError("redis: " + std::string(reply->str, reply->len));
    return reply;
  }

  // Loads the script once per connection and then calls it by its hash. keyCount tells Redis how
  // many of the leading values become KEYS; the rest become ARGV.
  Reply Script(const std::vector<std::string>& keysAndArgs, int keyCount) {
    if (scriptSha.empty()) scriptSha = Text(Command({"SCRIPT", "LOAD", kPostScript}).get());
    std::vector<std::string> args{"EVALSHA", scriptSha, std::to_string(keyCount)};
    args.insert(args.end(), keysAndArgs.begin(), keysAndArgs.end());
    try {
      return Command(args);
    } catch (const StoreError& error) {
      if (std::strstr(error.what(), "NOSCRIPT") == nullptr) throw;
      scriptSha.clear();  // the server restarted or flushed its scripts
      return Script(keysAndArgs, keyCount);
    }
  }

 private:
  redisContext* context = nullptr;
  std::string scriptSha;
};

// A pooled connection for one operation; a broken one is not given back.
class RedisStore::Lease {
 public:
  explicit Lease(RedisStore& store) : store(store), connection(store.Acquire()) {}
  ~Lease() {
    if (!connection->Broken()) store.Release(std::move(connection));
  }
  Connection* operator->() { return connection.get(); }

 private:
  RedisStore& store;
  std::unique_ptr<Connection> connection;
};

RedisStore::RedisStore(std::string host, int port, std::string board)
    : host(std::move(host)), port(port), board(std::move(board)) {
  Release(Acquire());  // fails now when the server cannot be reached
}

RedisStore::~RedisStore() = default;

std::unique_ptr<RedisStore::Connection> RedisStore::Acquire() {
  {
    std::lock_guard guard(lock);
    if (!idle.empty()) {
      auto connection = std::move(idle.back());
      idle.pop_back();
      return connection;
    }
  }
  // Opened outside the lock, since connecting may take up to two seconds and would hold up the
  // other requests.
  return std::make_unique<Connection>(host, port);
}

void RedisStore::Release(std::unique_ptr<Connection> connection) {
  std::lock_guard guard(lock);
  idle.push_back(std::move(connection));
}

std::string RedisStore::Key(const char* name) const { return "huebox:{" + board + "}:" + name; }

std::int64_t RedisStore::AddPlayer(const std::string& name, const std::string& tokenHash) {
  Lease c(*this);
  // INCR gives each caller a different id, starting at 1 on an empty board.
  const std::int64_t id = Integer(c->Command({"INCR", Key("nextid")}).get());
  const std::string member = std::to_string(id);
  c->Command({"HSET", Key("players"), member, name});
  c->Command({"HSET", Key("tokens"), member, tokenHash});
  return id;
}

PostOutcome RedisStore::PostLevel(std::int64_t playerId, const std::string& tokenHash, int level) {
  Lease c(*this);
  Reply reply = c->Script(
      {Key("scores"), Key("arrival"), Key("tokens"), std::to_string(playerId), std::to_string(level), tokenHash}, 3);
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) throw StoreError("redis: unexpected answer");
  const std::int64_t best = Integer(reply->element[0]);
  if (best < 0) return {};
  // Redis counts ranks from 0, while the entries handed out here count from 1.
  return {true, int(best), Integer(reply->element[1]) + 1};
}

std::vector<RankedEntry> RedisStore::Range(std::int64_t firstRank, int count) {
  std::vector<RankedEntry> entries;
  if (firstRank < 1 || count <= 0) return entries;
  Lease c(*this);
  // ZREVRANGE takes 0-based indexes and includes both ends: firstRank 11 and count 10 ask for 10
  // to 19.
  Reply page = c->Command({"ZREVRANGE", Key("scores"), std::to_string(firstRank - 1),
                           std::to_string(firstRank - 1 + count - 1), "WITHSCORES"});
  // HMGET without a field is an error, so an empty page has to end here.
  if (page->type != REDIS_REPLY_ARRAY || page->elements == 0) return entries;
  std::vector<std::string> names{"HMGET", Key("players")};
  // The page alternates member and score, so element 4 is the third member and gets rank firstRank
  // + 2.
  for (std::size_t i = 0; i + 1 < page->elements; i += 2) {
    const std::string member = Text(page->element[i]);
    entries.push_back({firstRank + std::int64_t(i / 2), std::strtoll(member.c_str(), nullptr, 10), {},
                       LevelOf(Text(page->element[i + 1]))});
    names.push_back(member);
  }
  // HMGET answers in the order of the ids asked for, so names are matched to entries by position.
  Reply found = c->Command(names);
  for (std::size_t i = 0; i < entries.size() && i < found->elements; ++i) entries[i].name = Text(found->element[i]);
  return entries;
}

std::optional<RankedEntry> RedisStore::Find(std::int64_t playerId) {
  Lease c(*this);
  const std::string member = std::to_string(playerId);
  Reply score = c->Command({"ZSCORE", Key("scores"), member});
  // No score means that the player is unknown or has not posted yet; both give no entry.
  if (score->type != REDIS_REPLY_STRING) return std::nullopt;
  Reply rank = c->Command({"ZREVRANK", Key("scores"), member});
  Reply name = c->Command({"HGET", Key("players"), member});
  return RankedEntry{Integer(rank.get()) + 1, playerId, Text(name.get()), LevelOf(Text(score.get()))};
}

void RedisStore::Clear() {
  Lease c(*this);
  c->Command({"DEL", Key("scores"), Key("arrival"), Key("players"), Key("tokens"), Key("nextid")});
}

}  // namespace huebox::server
