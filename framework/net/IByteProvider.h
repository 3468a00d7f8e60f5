// The body of a request, handed over once: GetBytes reads it, Dismiss ends
// the provider (disposes it) after the request has taken what it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Base.h"

namespace TamberGameFramework {

class IByteProvider : public Base {
 public:
  virtual std::vector<std::uint8_t> GetBytes() = 0;
  virtual void Dismiss() = 0;
};

// Holds a byte array as it is.
class PureByteProvider final : public IByteProvider {
 public:
  explicit PureByteProvider(std::vector<std::uint8_t> bytes = {}) : bytes(std::move(bytes)) {}
  std::vector<std::uint8_t> GetBytes() override { return bytes; }
  void Dismiss() override { Dispose(); }

 protected:
  void DisposeUnmanaged() override { bytes.clear(); }

 private:
  std::vector<std::uint8_t> bytes;
};

// Holds a text and gives its UTF-8 bytes.
class StringByteProvider final : public IByteProvider {
 public:
  explicit StringByteProvider(std::string source = {}) : Source(std::move(source)) {}
  std::vector<std::uint8_t> GetBytes() override { return {Source.begin(), Source.end()}; }
  void Dismiss() override { Dispose(); }

  std::string Source;

 protected:
  void DisposeUnmanaged() override { Source.clear(); }
};

}  // namespace TamberGameFramework
