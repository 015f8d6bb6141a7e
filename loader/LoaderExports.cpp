// The library's exports: its version values, and the eight entry points the
// program binds by name. Nothing here runs when the library is loaded (the
// category probe loads and unloads every library it looks at): "Open" does
// the work. No exception leaves an export: a failed "Open" leaves no
// registry, which "Loaders" then answers (none).
//
// Threads: the program calls the exports one at a time.
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvVersions.h"
#include "loader/LibraryForms.h"
#include "loader/LoaderRegistry.h"
#include "model/loaders/Libraries.h"
#include "model/loaders/LoaderClasses.h"
#include "platform/Libraries.h"

#define LOADER_EXPORT extern "C" __attribute__((visibility("default")))

ADV_VERSION_NUMBERS_EXPORT(4, 3, 2, 1)

// The library's version values; the program loads a library from its loader
// folder only when its "Category" is this one (ignoring case).
LOADER_EXPORT const char* AdvVersionValue(const char* name) {
  static constexpr const char* kValues[][2] = {{"Category", "Vorlex Loader 4.3"},
                                               {"FileDescription", "Vorlex Loaders"},
                                               {"InternalName", "Loaders"},
                                               {"ProductName", "Vorlex Loaders"},
                                               {"ProductVersion", "4.3"}};
  if (!name) return nullptr;
  for (const auto& value : kValues) {
    if (AsciiEqualsIgnoreCase(name, value[0])) return value[1];
  }
  return nullptr;
}

namespace {

// Plain pointers and integers: constant-initialised, so loading runs nothing.
TLoaderClasses* g_registry = nullptr;
int32_t g_walk_index = 0;

void ReleaseRegistry() {
  AdvFree(std::exchange(g_registry, nullptr));
}

// This library, as the loaded file that holds this function.
const void* ThisLibrary() {
  return platform::LibraryOfAddress(reinterpret_cast<const void*>(&ThisLibrary));
}

bool WalkInRange() { return g_registry && g_walk_index >= 0 && g_walk_index < g_registry->Count(); }

}  // namespace

LOADER_EXPORT void Close();

// Registers the library's classes and builds the registry, then registers
// the settings forms by name (no widget is made). A second Open
// replaces the registry of the first.
LOADER_EXPORT void Open() {
  ReleaseRegistry();
  try {
    const std::vector<TLoaderRow> rows = LoaderRows();
    RegisterLibraryClasses(Factory(), rows);
    g_registry = BuildLoaderRegistry(rows).release();
    loader_forms::RegisterLibraryForms();
  } catch (...) {
    ReleaseRegistry();
    Close();
  }
}

// Releases the registry, unregisters the settings forms and removes every
// factory entry for a class of this library, so none outlives it.
LOADER_EXPORT void Close() {
  ReleaseRegistry();
  try {
    loader_forms::UnregisterLibraryForms();
    UnregisterLibraryClasses(Factory(), ThisLibrary());
  } catch (...) {
    // Removing entries only fails when the factory is broken; nothing to add.
  }
}

LOADER_EXPORT TLoaderClasses* Loaders() { return g_registry; }

LOADER_EXPORT void First() { g_walk_index = 0; }

LOADER_EXPORT bool More() { return WalkInRange(); }

LOADER_EXPORT void Next() {
  if (g_walk_index < std::numeric_limits<int32_t>::max()) ++g_walk_index;
}

LOADER_EXPORT TAdvClass LoaderClass() {
  return WalkInRange() ? g_registry->GetLoaderClass(g_walk_index) : nullptr;
}

// The settings form's class name at the walk index.
LOADER_EXPORT const char* Display() {
  return WalkInRange() ? g_registry->GetFormClass(g_walk_index).c_str() : nullptr;
}
