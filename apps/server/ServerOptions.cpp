#include "apps/server/ServerOptions.h"

#include <charconv>

namespace huebox::server {
namespace {

bool ToInt(const std::string& text, int low, int high, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "80x" reads as 80 but is refused
  // because end falls short of the text's end.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

bool ToDouble(const std::string& text, double low, double& out) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    // Written as a negated comparison so that NaN, which stod accepts, is refused as well.
    if (used != text.size() || !(value >= low)) return false;
    out = value;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string ServerUsage() {
  return "Usage: huebox-server [--db FILE | --redis HOST:PORT] [--port N] [options]\n"
         "  --db FILE               the embedded store, a SQLite file (default huebox-leaderboard.db)\n"
         "  --redis HOST:PORT       Redis sorted sets instead\n"
         "  --address ADDR          address to listen on (default 127.0.0.1)\n"
         "  --port N                port to listen on, 0 for any free one (default 8750)\n"
         "  --threads N             requests served at once (default 8)\n"
         "  --last-level N          highest level accepted (default 606)\n"
         "  --post-rate N           posts per second per player (default 2)\n"
         "  --post-burst N          posts a player may make at once (default 5)\n"
         "  --authorization-file F  require the code in F's first line in \"authorization\"\n"
         "  --print-top N           print the best N of the store as JSON lines and exit\n";
}

ParsedServerOptions ParseServerOptions(const std::vector<std::string>& args) {
  ParsedServerOptions parsed;
  ServerOptions& o = parsed.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      o.help = true;
      continue;
    }
    // A flag in last place has no value to take, so here even an unknown one that begins with two
    // dashes is reported as missing its value.
    if (i + 1 >= args.size()) {
      parsed.error = flag.rfind("--", 0) == 0 ? "missing value for " + flag : "unexpected argument " + flag;
      return parsed;
    }
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--db") {
      o.db = value;
    } else if (flag == "--redis") {
      // Splits at the last colon: "cache:6390" gives host cache and port 6390, while ":6390" fails
      // because the host would be empty.
      const auto colon = value.rfind(':');
      ok = colon != std::string::npos && colon > 0 && ToInt(value.substr(colon + 1), 1, 65535, o.redisPort);
      if (ok) o.redisHost = value.substr(0, colon);
    } else if (flag == "--address") {
      o.address = value;
    } else if (flag == "--port") {
      ok = ToInt(value, 0, 65535, o.port);
    } else if (flag == "--threads") {
      ok = ToInt(value, 1, 256, o.threads);
    } else if (flag == "--last-level") {
      ok = ToInt(value, 1, 1000000, o.lastLevel);
    } else if (flag == "--post-rate") {
      ok = ToDouble(value, 0.0, o.postsPerSecond);
    } else if (flag == "--post-burst") {
      ok = ToDouble(value, 1.0, o.postBurst);
    } else if (flag == "--print-top") {
      ok = ToInt(value, 1, 100000, o.printTop);
    } else if (flag == "--authorization-file") {
      o.authorizationFile = value;
    } else {
      parsed.error = "unknown option " + flag;
      return parsed;
    }
    if (!ok) {
      parsed.error = "bad value for " + flag + ": " + value;
      return parsed;
    }
  }
  return parsed;
}

}  // namespace huebox::server
