// The web transport: the browser's fetch through emscripten. Its callbacks
// run on the main thread between frames; the system hands the finished
// exchanges over at the start of the next frame, as the desktop one does.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestHeaders.h"
#include "engine/net/WebRequestSystem.h"

namespace engine {

// The browser-side state of one request. The success and error callbacks only set the two flags;
// Poll later sees finished and lets Finish read the result. The pointers lead into headerStrings,
// which must not change once they are taken.
struct WebRequest::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::vector<std::string> headerStrings;
  std::vector<const char*> headerPointers;  // name, value, ..., null
  bool finished = false;
  bool failed = false;
  ~Transfer() {
    if (fetch) emscripten_fetch_close(fetch);
  }
};

namespace {

WebRequest* Owner(emscripten_fetch_t* fetch) { return static_cast<WebRequest*>(fetch->userData); }

}  // namespace

WebRequest::WebRequest() : transfer(std::make_unique<Transfer>()) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, std::vector<std::uint8_t> body, Headers headers,
                                              bool post) {
  std::shared_ptr<WebRequest> request(new WebRequest());
  request->requestBody = std::move(body);
  Transfer& t = *request->transfer;
  for (const auto& [name, value] : headers) {
    t.headerStrings.push_back(name);
    t.headerStrings.push_back(value);
  }
  // A second pass, because growing headerStrings can move its strings and invalidate earlier
  // pointers. One header Accept: text/plain gives "Accept", "text/plain", null.
  for (const auto& text : t.headerStrings) t.headerPointers.push_back(text.c_str());
  t.headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, post ? "POST" : "GET");
  // Keeps the whole response body in fetch->data until the fetch is closed, which is where Finish
  // reads it.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // The browser has no connect or stall limit of its own: the whole exchange is bounded.
  attr.timeoutMSecs = static_cast<unsigned long>(CurrentLimits().totalSeconds) * 1000;
  // A raw pointer that holds no share: the system's list keeps the request alive while callbacks
  // can still arrive.
  attr.userData = request.get();
  attr.requestHeaders = t.headerPointers.data();
  if (post) {
    // The bytes are not copied and must stay valid for the whole fetch, so they belong to the
    // request.
    attr.requestData = reinterpret_cast<const char*>(request->requestBody.data());
    attr.requestDataSize = request->requestBody.size();
  }
  attr.onsuccess = [](emscripten_fetch_t* fetch) { Owner(fetch)->transfer->finished = true; };
  // Also called for HTTP statuses such as 404, so failed alone does not mean that no response
  // came; Finish looks at the status too.
  attr.onerror = [](emscripten_fetch_t* fetch) {
    Owner(fetch)->transfer->finished = true;
    Owner(fetch)->transfer->failed = true;
  };
  attr.onprogress = [](emscripten_fetch_t* fetch) {
    WebRequest* r = Owner(fetch);
    // The total is 0 while the size is unknown, and Progress then reports 0. With 250 of 1000
    // bytes it reports 0.25.
    r->downloadTotal = double(fetch->totalBytes);
    r->downloaded = double(fetch->dataOffset + fetch->numBytes);
  };
  t.fetch = emscripten_fetch(&attr, url.c_str());
  if (!t.fetch) {
    request->error = "cannot start a transfer";
    request->done = true;
    return request;
  }
  World::Current().GetOrAddSystem<WebRequestSystem>().Add(request);
  return request;
}

// Runs from Poll once the callbacks have set finished. The code argument is ignored: the outcome
// is in transfer->failed and the status.
void WebRequest::Finish(int) {
  done = true;
  emscripten_fetch_t* fetch = transfer->fetch;
  status = fetch->status;
  // Body and headers are copied out before the close below releases them.
  body.assign(fetch->data, fetch->data + fetch->numBytes);
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  // One byte more than the text, for the terminating null that the call writes.
  std::string raw(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
  for (std::size_t start = 0; start < length;) {
    // A last line without a newline makes find return npos, which min cuts to length. "a: 1\r\nb:
    // 2" has length 10: the first line ends at 5, the next runs from 6 to 10, and start becomes
    // 11. AddHeaderLine trims the "\r".
    const std::size_t end = std::min(raw.find('\n', start), length);
    const std::string line = raw.substr(start, end - start);
    AddHeaderLine(responseHeaders, line);
    start = end + 1;
  }
  // Status 0 means that no HTTP response arrived, so the text comes from the fetch itself.
  if (transfer->failed && status == 0) {
    error = fetch->statusText[0] ? fetch->statusText : "the request failed";
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  }
  emscripten_fetch_close(fetch);
  // Null tells Remove and the destructor that the fetch is already closed.
  transfer->fetch = nullptr;
}

// --- the system ---

WebRequestSystem::WebRequestSystem() : multi(nullptr) {}

WebRequestSystem::~WebRequestSystem() = default;

void WebRequestSystem::Add(const std::shared_ptr<WebRequest>& request) { active.push_back(request); }

void WebRequestSystem::Remove(WebRequest& request) {
  if (request.transfer->fetch) {
    // Closing an unfinished fetch can call onerror at once, which uses the request, so this
    // precedes the erase that may free it.
    emscripten_fetch_close(request.transfer->fetch);
    request.transfer->fetch = nullptr;
  }
  std::erase_if(active, [&](const auto& r) { return r.get() == &request; });
}

void WebRequestSystem::Poll() {
  // Holds a share of each finished request, so those that nobody else holds survive leaving active
  // until Finish has run.
  std::vector<std::shared_ptr<WebRequest>> finished;
  std::erase_if(active, [&](const auto& r) {
    if (!r->transfer->finished) return false;
    finished.push_back(r);
    return true;
  });
  for (const auto& request : finished) request->Finish(0);
}

}  // namespace engine
#endif
