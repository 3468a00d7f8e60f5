// The desktop transport of HTTP exchanges: libcurl's multi interface,
// through the library opened on first use.
#ifndef __EMSCRIPTEN__
#include "engine/core/World.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestHeaders.h"
#include "engine/net/WebRequestSystem.h"

namespace engine {

// The libcurl state of one request. The easy handle must leave the multi handle before it is
// cleaned up here; the system ensures this by holding a share of the request while the handle is
// attached. Without the library both pointers stay null, so curl is not dereferenced.
struct WebRequest::Transfer {
  const CurlLibrary* curl = CurlLibrary::Get();
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  ~Transfer() {
    if (easy) curl->easy_cleanup(easy);
    if (headers) curl->slist_free_all(headers);
  }
};

WebRequest::WebRequest() : transfer(std::make_unique<Transfer>()) {}

// Defined here because unique_ptr can destroy Transfer only where that type is complete.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, std::vector<std::uint8_t> body, Headers headers,
                                              bool post) {
  std::shared_ptr<WebRequest> request(new WebRequest());
  request->requestBody = std::move(body);
  Transfer& t = *request->transfer;
  const CurlLibrary* curl = t.curl;
  // Failing to start still yields a request, already done and with an error, so callers poll it
  // like any other.
  if (!curl) {
    request->error = "cannot start a transfer: " + CurlLibrary::LoadError();
    request->done = true;
    return request;
  }
  t.easy = curl->easy_init();
  if (!t.easy) {
    request->error = "cannot start a transfer";
    request->done = true;
    return request;
  }
  WebRequest* self = request.get();
  curl->easy_setopt(t.easy, CURLOPT_URL, url.c_str());
  // Poll uses this pointer to get from a finished easy handle back to its request.
  curl->easy_setopt(t.easy, CURLOPT_PRIVATE, self);
  curl->easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // Keeps libcurl from using signals for its timeouts, which would disturb a process with several
  // threads.
  curl->easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  const Limits limits = CurrentLimits();
  curl->easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  // Together these two fail a transfer that stays below 1 byte per second for stallSeconds.
  curl->easy_setopt(t.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl->easy_setopt(t.easy, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl->easy_setopt(t.easy, CURLOPT_TIMEOUT, limits.totalSeconds);
  if (post) {
    curl->easy_setopt(t.easy, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes, so they live in the request until the transfer ends. The
    // explicit size lets the body contain zero bytes.
    curl->easy_setopt(t.easy, CURLOPT_POSTFIELDS, self->requestBody.data());
    curl->easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(self->requestBody.size()));
  }
  for (const auto& [name, value] : headers) t.headers = curl->slist_append(t.headers, (name + ": " + value).c_str());
  t.headers = curl->slist_append(t.headers, "Expect:");  // no 100-continue round trip
  curl->easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
  // The unary plus turns the lambda into a plain function pointer, which the variadic setopt
  // needs. Returning any count other than the one received would make libcurl fail the transfer.
  curl->easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* r = static_cast<WebRequest*>(user);
    r->body.insert(r->body.end(), data, data + size * count);
    return size * count;
  });
  curl->easy_setopt(t.easy, CURLOPT_WRITEDATA, self);
  // Called once per header line, without a terminating null, hence the string built from a length.
  // A status line such as "HTTP/1.1 200 OK" has no colon, so AddHeaderLine drops it.
  curl->easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* r = static_cast<WebRequest*>(user);
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) r->responseHeaders.clear();  // a new response after a redirect or 100
    AddHeaderLine(r->responseHeaders, line);
    return size * count;
  });
  curl->easy_setopt(t.easy, CURLOPT_HEADERDATA, self);
  // Progress reporting is off by default, and the callback below would not be called.
  curl->easy_setopt(t.easy, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(t.easy, CURLOPT_XFERINFOFUNCTION,
                   +[](void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) -> int {
                     auto* r = static_cast<WebRequest*>(user);
                     r->downloadTotal = double(dlTotal);
                     r->downloaded = double(dlNow);
                     return 0;
                   });
  curl->easy_setopt(t.easy, CURLOPT_XFERINFODATA, self);
  // Comes last, when the handle is fully set up. The system then shares ownership, so the exchange
  // goes on even if the caller drops its pointer.
  World::Current().GetOrAddSystem<WebRequestSystem>().Add(request);
  return request;
}

void WebRequest::Finish(int curlCode) {
  done = true;
  const CurlLibrary* curl = transfer->curl;
  curl->easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
  // libcurl counts a 404 as a successful transfer unless told otherwise, so the status is checked
  // separately: it gives "HTTP 404", and the body stays readable.
  if (curlCode != CURLE_OK) {
    // The buffer holds the more specific message but may be empty; easy_strerror then supplies the
    // general one.
    error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl->easy_strerror(CURLcode(curlCode));
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  }
}

// --- the system ---

// Requests reach the system only once the library is open (see Start), so
// every use of the multi handle below has both.
WebRequestSystem::WebRequestSystem() {
  const CurlLibrary* curl = CurlLibrary::Get();
  multi = curl ? curl->multi_init() : nullptr;
}

WebRequestSystem::~WebRequestSystem() {
  if (!multi) return;
  const CurlLibrary* curl = CurlLibrary::Get();
  // Handles are detached before the multi handle goes, since the requests may live on with their
  // callers and clean up their easy handles later.
  for (auto& request : active) curl->multi_remove_handle(static_cast<CURLM*>(multi), request->transfer->easy);
  curl->multi_cleanup(static_cast<CURLM*>(multi));
}

void WebRequestSystem::Add(const std::shared_ptr<WebRequest>& request) {
  if (!multi) {
    request->error = "cannot start a transfer";
    request->done = true;
    return;
  }
  CurlLibrary::Get()->multi_add_handle(static_cast<CURLM*>(multi), request->transfer->easy);
  active.push_back(request);
}

void WebRequestSystem::Remove(WebRequest& request) {
  if (!multi) return;
  // Detached first, because dropping the list's share may free the request and its easy handle.
  CurlLibrary::Get()->multi_remove_handle(static_cast<CURLM*>(multi), request.transfer->easy);
  std::erase_if(active, [&](const auto& r) { return r.get() == &request; });
}

void WebRequestSystem::Poll() {
  if (active.empty()) return;
  const CurlLibrary* curl = CurlLibrary::Get();
  auto* m = static_cast<CURLM*>(multi);
  int running = 0;
  // Does what is possible now without waiting. The body, header and progress callbacks run inside
  // this call, on the calling thread.
  curl->multi_perform(m, &running);
  int queued = 0;
  while (CURLMsg* message = curl->multi_info_read(m, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
    // Copied out now, because the message is no longer valid once its handle is removed from the
    // multi handle.
    const int code = message->data.result;
    curl->multi_remove_handle(m, message->easy_handle);
    request->Finish(code);
    // Comes after Finish, since this may release the last share of the request.
    std::erase_if(active, [&](const auto& r) { return r.get() == request; });
  }
}

}  // namespace engine
#endif
