#pragma once

// The loader libraries bound at run time. TLoaderLibraries finds the library
// files of a folder by their "Category" version value and loads them, newest
// version first; TLoaderLibrary is one loaded file, whose registry of loader
// classes (TLoaderClasses) the program binds into its own.
//
// Loading a library runs its code, so a file is loaded (even to read its
// category) only when it and its folder are trusted: see
// platform/CodeTrust.h. Files passed over for that, or because they cannot be
// loaded, are reported to the caller with the reason.
//
// Lifetime: loader objects made from a library's classes, and every registry
// that holds its classes, must go before the library is closed. Closing a
// library removes the class factory's entries for its classes.
//
// Threads: one thread binds, while no other makes objects through the factory.

#include <string>
#include <vector>

#include "foundation/collections/AdvLists.h"
#include "foundation/support/AdvVersions.h"
#include "foundation/threads/AdvLibraries.h"

class TAdvFactory;
class TLoaderClasses;

// A library file that was passed over, and why; for the text log.
struct TSkippedLibrary {
  std::string file_name;
  std::string reason;
};
using TSkippedLibraries = std::vector<TSkippedLibrary>;

// Removes from the factory every entry whose class lies in the loaded file
// `library` (an identity of platform/Libraries.h). Loader libraries call it
// before they are unloaded, so no entry outlives the code it names.
void UnregisterLibraryClasses(TAdvFactory& factory, const void* library);

class TLoaderLibrary : public TAdvLibrary {
  ADV_CLASS(TLoaderLibrary, TAdvLibrary)

  // Loads the file ("Unable to open library", method "Open"), calls its
  // export "Open" when present, then reads the file's version.
  void Open(const std::string& file_name) override;
  // Removes the factory's entries for the file's classes, calls its export
  // "Close" when present and unloads it ("Unable to free library. Handle: %d").
  void Close() override;

  // The library's registry from its export "Loaders", owned by the library;
  // none when the export is missing or answers no registry. What the export
  // raises becomes EAdvLibrary (method "Loaders").
  TLoaderClasses* GetLoaders() const;

  const TFileVersion& Version() const { return version_; }

 protected:
  ~TLoaderLibrary() override;

 private:
  TFileVersion version_;
};

class TLoaderLibraries : public TAdvList {
  ADV_CLASS(TLoaderLibraries, TAdvList)

  // The category a library must carry, compared ignoring case.
  static constexpr char kCategory[] = "Vorlex Loader 4.3";

  // Empty, Category kCategory; kept newest version first.
  TLoaderLibraries();

  const std::string& Category() const { return category_; }
  void SetCategory(const std::string& category) { category_ = category; }

  const TAdvClassInfo& ItemClass() const override { return TLoaderLibrary::ClassInfo(); }
  // By version, part by part.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;

  // Loads every trusted "*.so" of the folder whose "Category" is Category,
  // and keeps the libraries newest version first. Libraries are opened oldest
  // first, so that where two register a class of one name with the factory
  // the newest one's stays. A file without that category is passed over
  // silently; one that is not trusted, cannot be loaded or fails to open is
  // passed over and added to `skipped`.
  void LoadFolder(const std::string& folder, TSkippedLibraries& skipped);

  TLoaderLibrary* GetLibrary(int32_t index) const {
    return static_cast<TLoaderLibrary*>(GetObject(index));
  }

  // Binds the registries of the libraries, in their order (newest first),
  // into `registry` (TLoaderClasses::TakeFrom): the newest library wins a
  // format name. A library without a registry, or whose "Loaders" raises,
  // adds nothing and is added to `skipped`.
  void BindInto(TLoaderClasses& registry, TAdvFactory& factory, TSkippedLibraries& skipped) const;

 private:
  std::string category_ = kCategory;
};
