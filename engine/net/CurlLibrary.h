// libcurl, opened when the first HTTP exchange starts rather than when the
// program starts: most runs never talk to a server, and the library with its
// TLS, Kerberos and LDAP dependencies costs several megabytes of resident
// memory and start-up time just by being mapped. Desktops only.
#pragma once

#include <string>

#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;

  // The library, opened and initialised on the first call; null when it
  // cannot be opened or lacks a function, with the reason in LoadError().
  static const CurlLibrary* Get();
  static const std::string& LoadError();
};

}  // namespace engine
