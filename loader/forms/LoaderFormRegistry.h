#pragma once

// The library's settings forms by the class names its registry pairs with
// its loaders. The library's Open registers a maker per name (making no
// widget) and Close unregisters them, so that no form of an unloaded
// library can be made. Main thread only.

#include <string_view>
#include <vector>

#include "loader/LibraryForms.h"

namespace loader_forms {

// The form class names this library makes, in registration order; the
// library's Open registers them all (RegisterLibraryForms).
std::vector<std::string_view> LoaderFormNames();

}  // namespace loader_forms
