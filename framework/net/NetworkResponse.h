// An answer to one request: its message id, the error text and code (0 for
// success) and a read-only stream over the body (none without a body).
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/Base.h"

namespace TamberGameFramework {

class NetworkResponse : public Base {
 public:
  int MsgId = 0;
  std::string Error;
  std::int32_t ErrorCode = 0;

  void Init(int msgId, const std::vector<std::uint8_t>& bytes, std::size_t startIndex, std::size_t length,
            std::string error, std::int32_t errorCode) {
    MsgId = msgId;
    Error = std::move(error);
    ErrorCode = errorCode;
    stream.reset();
    if (startIndex < bytes.size() && length > 0) {
      const std::size_t end = startIndex + std::min(length, bytes.size() - startIndex);
      stream = std::make_unique<std::istringstream>(std::string(bytes.begin() + long(startIndex), bytes.begin() + long(end)),
                                                    std::ios::in | std::ios::binary);
    }
  }
  // Null when the response has no body.
  std::istream* Stream() const { return stream.get(); }
  // The whole body from the stream's current position (empty without a body).
  std::string ReadAll() const {
    if (!stream) return {};
    return std::string(std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>());
  }

 protected:
  void DisposeUnmanaged() override { stream.reset(); }

 private:
  std::unique_ptr<std::istringstream> stream;
};

class HttpResponse final : public NetworkResponse {
 public:
  static std::unique_ptr<HttpResponse> Create(int msgId, const std::vector<std::uint8_t>& bytes, std::string error,
                                              std::int32_t errorCode) {
    auto response = std::make_unique<HttpResponse>();
    response->Init(msgId, bytes, 0, bytes.size(), std::move(error), errorCode);
    return response;
  }
};

class UdpResponse final : public NetworkResponse {
 public:
  static std::unique_ptr<UdpResponse> Create(int msgId, const std::vector<std::uint8_t>& bytes, std::string error,
                                             std::int32_t errorCode) {
    auto response = std::make_unique<UdpResponse>();
    response->Init(msgId, bytes, 0, bytes.size(), std::move(error), errorCode);
    return response;
  }
};

}  // namespace TamberGameFramework
