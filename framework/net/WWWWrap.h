// One HTTP exchange of the message protocol: a POST with the protocol's
// headers, polled for completion, progress, error and the two answer headers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Base.h"

namespace engine {
class WebRequest;
}

namespace TamberGameFramework {

class WWWWrap final : public Base {
 public:
  WWWWrap();
  ~WWWWrap() override;

  std::map<std::string, std::string> headers;

  // Starts the POST of bytes to url with headers.
  void Send(const std::string& url, std::vector<std::uint8_t> bytes);

  bool IsDone() const;
  const std::vector<std::uint8_t>& Bytes() const;
  float Progress() const;
  std::string Error() const;
  std::string AppCode() const;
  std::string SessionID() const;
  void Close();

 protected:
  void DisposeUnmanaged() override { Close(); }

 private:
  std::shared_ptr<engine::WebRequest> www;
};

}  // namespace TamberGameFramework
