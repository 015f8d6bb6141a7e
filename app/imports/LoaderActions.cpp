/*
 * Binds loader classes from libraries in parallel and serves loaders made from saved defaults or
 * from those classes. Initialise splits the libraries among the actions, each Execute binds one
 * library into its action's registry, and Finalise merges the registries into the engine's.
 * Loading and saving defaults, and LoaderFor, build on that merged registry, so a binding run has
 * to come first. The class factory is shared by the actions and written under one lock while they
 * run.
 */
#include "app/imports/LoaderActions.h"

#include <mutex>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvPaths.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"

namespace {

// Binding actions write the one class factory.
std::mutex& FactoryLock() {
  // A local static is constructed once, even when several workers call this first at the same
  // time.
  static std::mutex lock;
  return lock;
}

}  // namespace

// ---- TLoaderAction

TLoaderAction::TLoaderAction() = default;

TLoaderAction::~TLoaderAction() = default;

void TLoaderAction::UseOwnRegistry() {
  // The reference keeps the registry alive, while the plain pointer lets Execute treat it like a
  // borrowed one.
  own_registry_ = MakeRef<TLoaderClasses>();
  registry_ = own_registry_.get();
}

void TLoaderAction::Reset() {
  inherited::Reset();
  // Libraries are dropped too, so AddLibrary and the choice of registry must come after a Reset.
  registry_ = nullptr;
  own_registry_ = nullptr;
  libraries_.clear();
  skipped_.clear();
}

void TLoaderAction::Initialise() {
  inherited::Initialise();
  next_ = 0;
}

void TLoaderAction::Execute() {
  if (next_ >= LibraryCount()) return;
  // The index moves on before the library is asked, so one that fails is recorded once and not
  // tried again.
  TLoaderLibrary* library = libraries_[next_++];
  TLoaderClasses* loaders = nullptr;
  try {
    loaders = library->GetLoaders();
  } catch (const EAdvanced& failure) {
    skipped_.push_back({library->FileName(), failure.Reason()});
    return;
  }
  if (!loaders) {
    skipped_.push_back({library->FileName(), "it offers no loaders"});
    return;
  }
  // Only the merge is locked; GetLoaders runs outside, so actions can query their libraries side
  // by side.
  std::lock_guard<std::mutex> lock(FactoryLock());
  registry_->TakeFrom(*loaders, Factory());
}

bool TLoaderAction::Active() { return next_ < LibraryCount() && !Stopped(); }

// ---- TLoaderEngine

TLoaderEngine::TLoaderEngine()
    : libraries_(MakeRef<TLoaderLibraries>()),
      registry_(MakeRef<TLoaderClasses>()),
      defaults_(MakeRef<TLoaders>()) {}

TLoaderEngine::~TLoaderEngine() {
  // Loader objects and classes run code that lives in the libraries, so releasing them after the
  // unload would call into code that is gone. The actions are reset for the same reason, as they
  // may hold registries of their own.
  registry_ = nullptr;
  defaults_ = nullptr;
  for (int32_t i = 0; i < Actions()->Count(); ++i) GetLoaderAction(i)->Reset();
  libraries_ = nullptr;
}

void TLoaderEngine::Initialise() {
  const int32_t actions = Actions()->Count();
  for (int32_t i = 0; i < actions; ++i) GetLoaderAction(i)->Reset();
  skipped_.clear();
  // Libraries are bound once: a run after a binding that registered classes
  // loads nothing more; one after a binding that registered none starts
  // afresh (no object of their classes exists).
  if (!HasClasses()) {
    libraries_->Clear();
    libraries_->LoadFolder(library_folder_, skipped_);
  }
  for (int32_t i = 0; i < actions; ++i) {
    if (i == 0) GetLoaderAction(i)->SetRegistry(registry_.get());
    else GetLoaderAction(i)->UseOwnRegistry();
  }
  // Each action binds a run of libraries in their order, so that the
  // registries merged in action order keep the first library's classes.
  const int32_t count = libraries_->Count();
  // The product is divided by the count, so neighbours stay together: 5 libraries over 2 actions
  // give indices 0, 0, 0, 1, 1. The result stays below the number of actions, and 64 bits keep the
  // product from overflowing. Once classes are registered no library is handed out.
  for (int32_t i = 0; actions > 0 && registry_->Count() == 0 && i < count; ++i) {
    GetLoaderAction(static_cast<int32_t>(int64_t{i} * actions / count))
        ->AddLibrary(libraries_->GetLibrary(i));
  }
  inherited::Initialise();
}

void TLoaderEngine::Finalise() {
  // Merged on failure as well, so classes already bound are kept and the actions let go of their
  // registries before the exception goes on.
  try {
    inherited::Finalise();
  } catch (...) {
    Merge();
    throw;
  }
  Merge();
}

void TLoaderEngine::Merge() {
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    TLoaderAction* action = GetLoaderAction(i);
    // The first action is left out because it filled the engine's registry directly.
    if (i > 0 && action->Registry()) registry_->TakeFrom(*action->Registry(), Factory());
    skipped_.insert(skipped_.end(), action->Skipped().begin(), action->Skipped().end());
  }
  // Another action may have registered a class of a name the first action
  // won: the factory makes what the registry names.
  if (Actions()->Count() > 1) {
    for (int32_t i = 0; i < registry_->Count(); ++i) Factory().Register(registry_->GetLoaderClass(i));
  }
  // Comes last, since Reset clears the registries and skipped lists read above.
  for (int32_t i = 0; i < Actions()->Count(); ++i) GetLoaderAction(i)->Reset();
}

bool TLoaderEngine::HasClasses() const { return registry_->Count() > 0; }

void TLoaderEngine::RemoveDefault(const std::string& name) {
  const int32_t index = defaults_->IndexOfName(name);
  if (index >= 0) defaults_->Remove(defaults_->GetLoader(index));
}

void TLoaderEngine::SaveDefault(const TLoader& loader) {
  const int32_t index = defaults_->IndexOfName(loader.FormatName());
  // An existing default takes the new values in place and keeps its position; otherwise a clone is
  // added, so the caller's loader stays separate.
  if (index >= 0) defaults_->GetLoader(index)->Assign(&loader);
  else defaults_->Add(AdvClone(&loader));
}

TRef<TLoader> TLoaderEngine::LoaderFor(const std::string& name) const {
  const int32_t saved = defaults_->IndexOfName(name);
  // Cloned, so that changes the caller makes do not alter the saved default.
  if (saved >= 0) return TRef<TLoader>(AdvClone(defaults_->GetLoader(saved)));
  const int32_t registered = registry_->IndexOfName(name);
  if (registered < 0) return nullptr;
  return TRef<TLoader>(
      static_cast<TLoader*>(registry_->GetLoaderClass(registered)->CreateInstance()));
}

std::string TLoaderEngine::DefaultsPath() const {
  return PathIncludeTrailingDelimiter(user_defaults_folder_) + kDefaultsFile;
}

void TLoaderEngine::LoadDefaults() {
  if (!HasClasses()) return;
  std::string path = DefaultsPath();
  // The shipped file is a fallback for the whole list: once the user's file exists, the two are
  // not combined.
  if (user_defaults_folder_.empty() || !FileExists(path)) {
    path = PathIncludeTrailingDelimiter(defaults_folder_) + kDefaultsFile;
    if (defaults_folder_.empty() || !FileExists(path)) return;
  }
  // The limit is 16 << 20, or 16,777,216 bytes; a file of exactly that size is still read.
  if (FileSize(path) > kDefaultsLimit) {
    Error("LoadDefaults", "The loader defaults " + path + " are too large to be read.");
  }
  // Read aside, so that a damaged file leaves the defaults as they were. The
  // list makes only loader objects.
  TRef<TLoaders> loaded = MakeRef<TLoaders>();
  loaded->LoadFromFile(path);
  defaults_ = std::move(loaded);
}

void TLoaderEngine::SaveDefaults() const {
  // Without classes LoadDefaults has read nothing, so writing here could replace the user's saved
  // settings with an empty list.
  if (!HasClasses()) return;
  FolderForce(user_defaults_folder_);
  defaults_->SaveToFile(DefaultsPath());
}

std::string TLoaderEngine::NoLoadersMessage() const {
  std::string message =
      "Unable to locate any Loaders. Loader libraries (*.so) are looked for in the program's "
      "folder:\r\r" +
      PathIncludeTrailingDelimiter(library_folder_) +
      "\r\rThis folder is listed as \"Loaders\" in Tools | Options | Locations.";
  if (!skipped_.empty()) {
    message += "\r\rPassed over:";
    for (const TSkippedLibrary& skipped : skipped_) {
      message += "\r" + skipped.file_name + ": " + skipped.reason;
    }
  }
  return message;
}
