/*
 * Loads libcurl at run time and hands out a table of its functions. The first call to Get or
 * LoadError runs Open through a function-local static, which opens the shared object, looks up
 * each function by name and initialises libcurl; later calls read the stored result. A failure is
 * stored as well, so it is not retried within the process. Both accessors read the same record, so
 * the error text belongs to the attempt that Get reports.
 */
#ifndef __EMSCRIPTEN__
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace {

struct Loaded {
  CurlLibrary library{};
  bool ok = false;
  std::string error;
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function& into, std::string& error) {
  // The cast gives the untyped address the type curl.h declares for that field, so calls through
  // the table are type-checked like direct ones.
  into = reinterpret_cast<Function>(dlsym(handle, name));
  if (!into) error = std::string("libcurl lacks ") + name;
  return into != nullptr;
}

Loaded Open() {
  Loaded loaded;
  // Kept open for the rest of the process: transfers may outlive any one world.
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror may return null, and a std::string must not be built from a null pointer.
    const char* reason = dlerror();
    loaded.error = std::string("libcurl cannot be opened: ") + (reason ? reason : "unknown reason");
    return loaded;
  }
  CurlLibrary& c = loaded.library;
  std::string& e = loaded.error;
  // The chain stops at the first missing name: e names that function, and the later fields stay
  // null from the value-initialisation of library.
  const bool all = Resolve(handle, "curl_global_init", c.global_init, e) &&
                   Resolve(handle, "curl_easy_init", c.easy_init, e) &&
                   Resolve(handle, "curl_easy_cleanup", c.easy_cleanup, e) &&
                   Resolve(handle, "curl_easy_setopt", c.easy_setopt, e) &&
                   Resolve(handle, "curl_easy_getinfo", c.easy_getinfo, e) &&
                   Resolve(handle, "curl_easy_strerror", c.easy_strerror, e) &&
                   Resolve(handle, "curl_slist_append", c.slist_append, e) &&
                   Resolve(handle, "curl_slist_free_all", c.slist_free_all, e) &&
                   Resolve(handle, "curl_multi_init", c.multi_init, e) &&
                   Resolve(handle, "curl_multi_cleanup", c.multi_cleanup, e) &&
                   Resolve(handle, "curl_multi_add_handle", c.multi_add_handle, e) &&
                   Resolve(handle, "curl_multi_remove_handle", c.multi_remove_handle, e) &&
                   Resolve(handle, "curl_multi_perform", c.multi_perform, e) &&
                   Resolve(handle, "curl_multi_info_read", c.multi_info_read, e);
  if (!all) return loaded;
  if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    e = "libcurl could not be initialised";
    return loaded;
  }
  loaded.ok = true;
  return loaded;
}

const Loaded& TheLibrary() {
  static const Loaded loaded = Open();  // thread-safe, once
  return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  const Loaded& loaded = TheLibrary();
  // The pointer leads into the static record, so a caller may keep it, as Transfer does.
  return loaded.ok ? &loaded.library : nullptr;
}

const std::string& CurlLibrary::LoadError() { return TheLibrary().error; }

}  // namespace engine
#endif
