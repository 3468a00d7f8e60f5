// Base of plain (non-component) framework objects, with a two-stage dispose:
// DisposeManaged releases references to other framework objects, and
// DisposeUnmanaged everything else. Disposing twice does nothing.
#pragma once

namespace TamberGameFramework {

class Base {
 public:
  Base() = default;
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;
  virtual ~Base() = default;

  virtual void Dispose() { Dispose(true); }
  void Dispose(bool disposing) {
    if (mIsDisposed) return;
    if (disposing) DisposeManaged();
    DisposeUnmanaged();
    mIsDisposed = true;
  }
  bool IsDisposed() const { return mIsDisposed; }

 protected:
  virtual void DisposeManaged() {}
  virtual void DisposeUnmanaged() {}

  bool mIsDisposed = false;
};

}  // namespace TamberGameFramework
