// The library's forms in the thread-checking build, which links no Qt
// widgets (loader/CMakeLists.txt): the library opens and closes as the
// real one does, with no form class registered.
#include "loader/LibraryForms.h"

namespace loader_forms {

void RegisterLibraryForms() {}
void UnregisterLibraryForms() {}

}  // namespace loader_forms
