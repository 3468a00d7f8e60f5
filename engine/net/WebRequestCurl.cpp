// The desktop transport of HTTP exchanges: libcurl's multi interface.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestHeaders.h"
#include "engine/net/WebRequestSystem.h"

namespace engine {

struct WebRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

WebRequest::WebRequest() : transfer(std::make_unique<Transfer>()) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, std::vector<std::uint8_t> body, Headers headers,
                                              bool post) {
  std::shared_ptr<WebRequest> request(new WebRequest());
  request->requestBody = std::move(body);
  Transfer& t = *request->transfer;
  t.easy = curl_easy_init();
  if (!t.easy) {
    request->error = "cannot start a transfer";
    request->done = true;
    return request;
  }
  WebRequest* self = request.get();
  curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(t.easy, CURLOPT_PRIVATE, self);
  curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
  const Limits limits = CurrentLimits();
  curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  curl_easy_setopt(t.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(t.easy, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT, limits.totalSeconds);
  if (post) {
    curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, self->requestBody.data());
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(self->requestBody.size()));
  }
  for (const auto& [name, value] : headers) t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
  t.headers = curl_slist_append(t.headers, "Expect:");  // no 100-continue round trip
  curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
  curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* r = static_cast<WebRequest*>(user);
    r->body.insert(r->body.end(), data, data + size * count);
    return size * count;
  });
  curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, self);
  curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
    auto* r = static_cast<WebRequest*>(user);
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) r->responseHeaders.clear();  // a new response after a redirect or 100
    AddHeaderLine(r->responseHeaders, line);
    return size * count;
  });
  curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, self);
  curl_easy_setopt(t.easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(t.easy, CURLOPT_XFERINFOFUNCTION,
                   +[](void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) -> int {
                     auto* r = static_cast<WebRequest*>(user);
                     r->downloadTotal = double(dlTotal);
                     r->downloaded = double(dlNow);
                     return 0;
                   });
  curl_easy_setopt(t.easy, CURLOPT_XFERINFODATA, self);
  World::Current().GetOrAddSystem<WebRequestSystem>().Add(request);
  return request;
}

void WebRequest::Finish(int curlCode) {
  done = true;
  curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
  if (curlCode != CURLE_OK) {
    error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(CURLcode(curlCode));
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  }
}

// --- the system ---

WebRequestSystem::WebRequestSystem() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  multi = curl_multi_init();
}

WebRequestSystem::~WebRequestSystem() {
  for (auto& request : active) curl_multi_remove_handle(static_cast<CURLM*>(multi), request->transfer->easy);
  curl_multi_cleanup(static_cast<CURLM*>(multi));
}

void WebRequestSystem::Add(const std::shared_ptr<WebRequest>& request) {
  curl_multi_add_handle(static_cast<CURLM*>(multi), request->transfer->easy);
  active.push_back(request);
}

void WebRequestSystem::Remove(WebRequest& request) {
  curl_multi_remove_handle(static_cast<CURLM*>(multi), request.transfer->easy);
  std::erase_if(active, [&](const auto& r) { return r.get() == &request; });
}

void WebRequestSystem::Poll() {
  if (active.empty()) return;
  auto* m = static_cast<CURLM*>(multi);
  int running = 0;
  curl_multi_perform(m, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(m, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
    const int code = message->data.result;
    curl_multi_remove_handle(m, message->easy_handle);
    request->Finish(code);
    std::erase_if(active, [&](const auto& r) { return r.get() == request; });
  }
}

}  // namespace engine
#endif
