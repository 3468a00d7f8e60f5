// One HTTP exchange on libcurl's multi interface. Nothing blocks: the world's
// WebRequestSystem advances every live request once a frame, and callers poll
// IsDone, Progress, Error, the response headers and the body.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class WebRequest {
 public:
  using Headers = std::map<std::string, std::string>;

  // Every exchange ends: connecting takes at most connectSeconds, a transfer
  // that moves no byte for stallSeconds fails, and none lasts past totalSeconds.
  struct Limits {
    long connectSeconds = 10;
    long stallSeconds = 20;
    long totalSeconds = 300;
  };
  // The limits of the requests started from now on.
  static void SetLimits(const Limits& limits);
  static Limits CurrentLimits();

  // Starts a POST of body with the given request headers in the current world.
  static std::shared_ptr<WebRequest> Post(const std::string& url, std::vector<std::uint8_t> body, Headers headers);
  static std::shared_ptr<WebRequest> Get(const std::string& url, Headers headers = {});
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const { return done; }
  // The downloaded share of the body, 0 until the size is known, 1 when done.
  float Progress() const;
  // Empty when the exchange succeeded; the transport error or "HTTP <status>".
  const std::string& Error() const { return error; }
  long StatusCode() const { return status; }
  const std::vector<std::uint8_t>& Bytes() const { return body; }
  std::string Text() const { return std::string(body.begin(), body.end()); }
  // A response header by name, in any letter case.
  std::optional<std::string> ResponseHeader(const std::string& name) const;
  // Stops the exchange; it reads as done with the error "aborted".
  void Abort();

 private:
  friend class WebRequestSystem;
  struct Transfer;
  WebRequest();
  static std::shared_ptr<WebRequest> Start(const std::string& url, std::vector<std::uint8_t> body, Headers headers,
                                           bool post);
  void Finish(int curlCode);

  std::unique_ptr<Transfer> transfer;
  std::vector<std::uint8_t> requestBody;
  std::vector<std::uint8_t> body;
  std::map<std::string, std::string> responseHeaders;  // lower-case names
  std::string error;
  long status = 0;
  double downloaded = 0.0;
  double downloadTotal = 0.0;
  bool done = false;
};

}  // namespace engine
