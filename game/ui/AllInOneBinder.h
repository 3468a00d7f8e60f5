// Registers the 17 "AllInOne" bindings as the extension classes of their
// package items; run once, after the package is loaded.
#pragma once

namespace AllInOne {

class AllInOneBinder {
 public:
  static void BindAll();
};

}  // namespace AllInOne
