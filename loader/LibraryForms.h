#pragma once

// The settings forms of the library's loaders, registered by form class
// name when the library opens and unregistered when it closes. Defined by
// the forms themselves (loader/forms/, Qt Widgets), which only the shared
// library links: the loader frame and its tests build without them.

namespace loader_forms {

// Registers a maker per form class name; makes no widget.
void RegisterLibraryForms();
void UnregisterLibraryForms();

}  // namespace loader_forms
