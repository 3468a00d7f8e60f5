/*
 * Wraps one engine web request so that it can be polled whether or not an exchange exists. Send
 * replaces a previous exchange, and Close aborts and drops the current one.
 */
#include "framework/net/WWWWrap.h"

#include "engine/net/WebRequest.h"

namespace TamberGameFramework {

namespace {
// Gives Bytes something lasting to refer to without an exchange.
const std::vector<std::uint8_t> kNoBytes;
}

WWWWrap::WWWWrap() : headers{{"Content-Type", "application/octet-stream"}} {}

WWWWrap::~WWWWrap() { Close(); }

void WWWWrap::Send(const std::string& url, std::vector<std::uint8_t> bytes) {
  Close();
  www = engine::WebRequest::Post(url, std::move(bytes), headers);
}

// No exchange counts as done, so a polling loop ends and then finds the error "no exchange".
bool WWWWrap::IsDone() const { return !www || www->IsDone(); }
const std::vector<std::uint8_t>& WWWWrap::Bytes() const { return www ? www->Bytes() : kNoBytes; }
float WWWWrap::Progress() const { return www ? www->Progress() : 0.0f; }
std::string WWWWrap::Error() const { return www ? www->Error() : std::string("no exchange"); }
std::string WWWWrap::AppCode() const { return www ? www->ResponseHeader("appcode").value_or("") : ""; }
std::string WWWWrap::SessionID() const { return www ? www->ResponseHeader("sessionID").value_or("") : ""; }

// May be called repeatedly. Body and headers must be read first, as they are empty afterwards.
void WWWWrap::Close() {
  if (!www) return;
  www->Abort();
  www.reset();
}

}  // namespace TamberGameFramework
