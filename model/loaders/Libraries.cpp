/*
 * Finds loader libraries in a folder, opens those that pass the trust check and carry the wanted
 * category, and merges their registries into the program's. LoadFolder opens oldest first and then
 * sorts the list newest first; BindInto relies on that final order, because the first library to
 * offer a format name keeps it. A file that fails to open goes to the caller's skipped list and
 * the others are still tried. Closing a library takes its classes out of the factory before the
 * code is unloaded.
 */
#include "model/loaders/Libraries.h"

#include <algorithm>
#include <exception>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/volumes/AdvFileSearches.h"
#include "model/loaders/LoaderClasses.h"
#include "platform/CodeTrust.h"
#include "platform/Libraries.h"
#include "platform/LibraryVersions.h"

namespace {

using TLoadersFunction = TLoaderClasses* (*)();

constexpr char kLibraryMask[] = "*.so";

// A file of the right category, before it is opened.
struct TCandidate {
  std::string file_name;
  TFileVersion version;
};

// The "*.so" files of the folder, by name (the folder's own order is the
// file system's).
std::vector<std::string> LibraryFiles(const std::string& folder) {
  TRef<TAdvFileSearch> search = MakeRef<TAdvFileSearch>();
  search->SetFolder(folder);
  search->SetMask(kLibraryMask);
  search->Open();
  search->Execute();
  std::vector<std::string> files;
  for (int32_t i = 0; i < search->Results()->Count(); ++i) {
    files.push_back(search->Results()->GetString(i));
  }
  search->Close();
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Matches are collected during the walk and removed after it, so the factory does not change while
// ForEach is going through it.
void UnregisterLibraryClasses(TAdvFactory& factory, const void* library) {
  if (!library) return;
  std::vector<const TAdvHashable*> entries;
  factory.ForEach([&](TAdvHashable* item) {
    TAdvClass klass = static_cast<TAdvClassHashable*>(item)->ClassReference();
    if (!klass) return;
    // Either address is enough: the class record and its create function would both dangle once
    // the file holding them is unloaded.
    if (platform::LibraryOfAddress(klass) == library ||
        platform::LibraryOfAddress(reinterpret_cast<const void*>(klass->create)) == library) {
      entries.push_back(item);
    }
  });
  for (const TAdvHashable* entry : entries) factory.Remove(entry);
}

// ---- TLoaderLibrary

TLoaderLibrary::~TLoaderLibrary() {
  // Close has to run here, since during the base destructor a virtual call no longer reaches this
  // class and the factory entries would stay.
  try {
    Close();
  } catch (const EAdvanced&) {
    // A destructor cannot report it; the handle is gone either way.
  }
}

void TLoaderLibrary::Open(const std::string& file_name) {
  if (Active()) return;
  inherited::Open(file_name);
  version_ = FileVersion(file_name);
}

void TLoaderLibrary::Close() {
  if (!Active()) return;
  // This comes before the unload because the identity is taken from the live handle and the
  // entries' addresses must still resolve to the file.
  UnregisterLibraryClasses(Factory(), platform::LibraryIdentity(Handle()));
  inherited::Close();
}

TLoaderClasses* TLoaderLibrary::GetLoaders() const {
  auto loaders = reinterpret_cast<TLoadersFunction>(GetProc("Loaders"));
  if (!loaders) return nullptr;
  TLoaderClasses* registry = nullptr;
  try {
    registry = loaders();
  } catch (...) {
    Error("Loaders", ExportFailure("Loaders"));
  }
  return ObjectIsClassByName(registry, &TLoaderClasses::ClassInfo()) ? registry : nullptr;
}

// ---- TLoaderLibraries

TLoaderLibraries::TLoaderLibraries() { SetDirection(-1); }

int32_t TLoaderLibraries::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  return VersionCompare(static_cast<const TLoaderLibrary*>(a)->Version(),
                        static_cast<const TLoaderLibrary*>(b)->Version());
}

void TLoaderLibraries::LoadFolder(const std::string& folder, TSkippedLibraries& skipped) {
  std::vector<TCandidate> candidates;
  for (const std::string& file : LibraryFiles(folder)) {
    std::string reason;
    // The trust check stands before the category read, which may already load the file and so run
    // its code.
    if (!platform::TrustedToLoad(file, reason)) {
      skipped.push_back({file, "not trusted: " + reason});
      continue;
    }
    std::string category;
    if (!platform::ReadLibraryVersionValue(file, "Category", category, &reason)) {
      // An empty reason means the file merely lacks the category value, which is no failure to
      // report.
      if (!reason.empty()) skipped.push_back({file, "cannot be loaded: " + reason});
      continue;
    }
    if (!AsciiEqualsIgnoreCase(category, category_)) continue;
    candidates.push_back({file, FileVersion(file)});
  }
  // Being stable, the sort keeps files of equal version in name order: a.so 1.1, b.so 1.2 and c.so
  // 1.1 are opened as a, c, b.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TCandidate& a, const TCandidate& b) {
                     return VersionCompare(a.version, b.version) < 0;
                   });
  for (const TCandidate& candidate : candidates) {
    try {
      Add(TAdvLibrary::CreateOpen<TLoaderLibrary>(candidate.file_name).release());
    } catch (const std::exception& failure) {
      skipped.push_back({candidate.file_name, failure.what()});
    }
  }
  SortedBy();
}

void TLoaderLibraries::BindInto(TLoaderClasses& registry, TAdvFactory& factory,
                                TSkippedLibraries& skipped) const {
  for (int32_t i = 0; i < Count(); ++i) {
    TLoaderLibrary* library = GetLibrary(i);
    TLoaderClasses* loaders = nullptr;
    try {
      // GetLoaders turns whatever the export throws into an EAdvanced, so one bad library costs
      // only its own formats.
      loaders = library->GetLoaders();
    } catch (const EAdvanced& failure) {
      skipped.push_back({library->FileName(), failure.what()});
      continue;
    }
    if (loaders) {
      registry.TakeFrom(*loaders, factory);
    } else {
      skipped.push_back({library->FileName(), "no loader registry"});
    }
  }
}
