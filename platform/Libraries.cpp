/*
 * Wraps the dynamic loader's calls so that failures come back as null or false. Two of the
 * functions answer the loader's own link map record as an identity, so an address and an opened
 * library can be compared by pointer.
 */
#include "platform/Libraries.h"

#include <dlfcn.h>
#include <link.h>
#include <filesystem>
#include <system_error>

namespace platform {

LibraryHandle LibraryOpen(const std::string& path, std::string* error) {
  // A name without a slash would make dlopen search LD_LIBRARY_PATH and the
  // system folders; an absolute path loads exactly that file.
  std::error_code ec;
  std::filesystem::path exact = std::filesystem::absolute(path, ec);
  if (ec || path.empty()) {
    if (error) *error = path.empty() ? "no file name" : ec.message();
    return nullptr;
  }
  LibraryHandle library = dlopen(exact.c_str(), RTLD_NOW | RTLD_LOCAL);
  // `*error` is written only on failure; a caller that reuses the string must clear it beforehand.
  if (!library && error) {
    const char* reason = dlerror();
    *error = reason ? reason : "unknown error";
  }
  return library;
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
  if (!library || !name) return nullptr;
  return dlsym(library, name);
}

bool LibraryClose(LibraryHandle library) { return library && dlclose(library) == 0; }

const void* LibraryOfAddress(const void* address) {
  if (!address) return nullptr;
  Dl_info info{};
  void* map = nullptr;
  // The record found here is the one LibraryIdentity gets from a handle, which makes the two
  // answers comparable.
  if (!dladdr1(address, &info, &map, RTLD_DL_LINKMAP)) return nullptr;
  return map;
}

const void* LibraryIdentity(LibraryHandle library) {
  if (!library) return nullptr;
  link_map* map = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

}  // namespace platform
