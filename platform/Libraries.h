#pragma once

// Shared libraries opened at run time.

#include <string>

namespace platform {

// A loaded library; null for none.
using LibraryHandle = void*;

// Loads the library file at `path`, binding every symbol at once. A relative
// path is taken against the working folder: the file given is the one loaded,
// never a namesake found along the loader's search path. Null on failure, with
// the loader's reason in `*error` when asked for.
LibraryHandle LibraryOpen(const std::string& path, std::string* error = nullptr);

// The address of the export `name`, null when the library has none.
void* LibrarySymbol(LibraryHandle library, const char* name);

// Releases the library; false when the system refused.
bool LibraryClose(LibraryHandle library);

// Which loaded file (the program or a library) holds `address`, code or data,
// as an identity to compare; null when no loaded file holds it.
const void* LibraryOfAddress(const void* address);

// The same identity for a library opened with LibraryOpen; null for none.
const void* LibraryIdentity(LibraryHandle library);

}  // namespace platform
