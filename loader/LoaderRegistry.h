#pragma once

// The library's registry of loader classes and their settings forms, built
// by the export "Open" from one table in code (LoaderRows), in the order the
// registry and its walk list the loaders.
//
// A row names the loader class and, where the class's ancestry does not
// decide it, its settings form. By ancestry a class descending from
// TDateFormatLoader gets "TfrmDateFormat", any other "TfrmLoader"; ancestry is
// read by class name, so the rule holds for classes of any build.

#include <span>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TAdvFactory;
class TLoaderClasses;

struct TLoaderRow {
  const TAdvClassInfo& (*loader_class)();
  const char* form_class;  // null: by ancestry
};

// A row of a loader class whose form follows from its ancestry, and one that
// names its form.
#define LOADER_ROW(Class) TLoaderRow{&Class::ClassInfo, nullptr}
#define LOADER_ROW_WITH_FORM(Class, Form) TLoaderRow{&Class::ClassInfo, #Form}

// The library's rows, in registry order.
std::vector<TLoaderRow> LoaderRows();

// The settings form of a loader class by its ancestry.
const char* FormClassByAncestry(TAdvClass loader_class);

// Registers the library's persistent classes with the factory, in the
// library's module order, then the rows' loader classes in row order.
void RegisterLibraryClasses(TAdvFactory& factory, std::span<const TLoaderRow> rows);

// A new registry of the rows, in their order (unsorted); the caller owns it.
TRef<TLoaderClasses> BuildLoaderRegistry(std::span<const TLoaderRow> rows);
