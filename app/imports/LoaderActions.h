#pragma once

// The binding of the loader libraries: TLoaderEngine loads every trusted
// loader library of its library folder and its actions (TLoaderAction) bind
// the libraries' registries of loader classes into one registry, the first
// library to offer a format name winning it; the engine also keeps the saved
// loader defaults ("Default.Loaders": the loader objects with the settings
// the user gave them).
//
// Lifetime: the engine owns the libraries. Objects of their classes (the
// defaults, storages' loaders) and every registry that names those classes
// must go before the engine; the engine itself frees its registry and its
// defaults before it unloads the libraries.
//
// Threads: the engine is used on the main thread; its actions bind on their
// workers while the main thread only waits for them (the class factory is
// written there, under one lock when there are several actions).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/threads/ActionEngines.h"
#include "model/loaders/Libraries.h"

class TLoader;
class TLoaderClasses;
class TLoaders;

class TLoaderAction : public TAction {
  ADV_CLASS(TLoaderAction, TAction)

  TLoaderAction();

  // The libraries this action binds, in order; borrowed from the engine.
  void AddLibrary(TLoaderLibrary* library) { libraries_.push_back(library); }
  int32_t LibraryCount() const { return static_cast<int32_t>(libraries_.size()); }
  // The registry it fills: the engine's for the first action (borrowed), a
  // registry of its own for the others.
  TLoaderClasses* Registry() const { return registry_; }
  void SetRegistry(TLoaderClasses* registry) { registry_ = registry; }
  void UseOwnRegistry();
  // Libraries that offered no registry, and why.
  const TSkippedLibraries& Skipped() const { return skipped_; }

  // The inherited reset; no registry, no libraries, nothing skipped.
  void Reset() override;
  void Initialise() override;
  // Binds the next library.
  void Execute() override;
  bool Active() override;

 protected:
  ~TLoaderAction() override;

 private:
  std::vector<TLoaderLibrary*> libraries_;
  TLoaderClasses* registry_ = nullptr;
  TRef<TLoaderClasses> own_registry_;
  TSkippedLibraries skipped_;
  int32_t next_ = 0;
};

class TLoaderEngine : public TActionEngine {
  ADV_CLASS(TLoaderEngine, TActionEngine)

  // The file of the saved defaults in its folder.
  static constexpr char kDefaultsFile[] = "Default.Loaders";
  // A defaults file larger than this is not read.
  static constexpr int64_t kDefaultsLimit = 16 << 20;

  TLoaderEngine();

  TAdvClass ActionClass() const override { return &TLoaderAction::ClassInfo(); }
  TLoaderAction* GetLoaderAction(int32_t index) const {
    return static_cast<TLoaderAction*>(Actions()->GetAction(index));
  }

  // Where the libraries are searched.
  const std::string& LibraryFolder() const { return library_folder_; }
  void SetLibraryFolder(const std::string& folder) { library_folder_ = folder; }
  // The shipped defaults' folder, read when the user has none.
  const std::string& DefaultsFolder() const { return defaults_folder_; }
  void SetDefaultsFolder(const std::string& folder) { defaults_folder_ = folder; }
  // The user's settings folder, where the defaults are read from first and
  // saved to.
  const std::string& UserDefaultsFolder() const { return user_defaults_folder_; }
  void SetUserDefaultsFolder(const std::string& folder) { user_defaults_folder_ = folder; }

  TLoaderLibraries& Libraries() const { return *libraries_; }
  // The merged registry of loader classes.
  TLoaderClasses& Registry() const { return *registry_; }
  TLoaders& Defaults() const { return *defaults_; }
  // Library files passed over in the last run, and why.
  const TSkippedLibraries& Skipped() const { return skipped_; }

  // Deletes the saved default of that format name, if any.
  virtual void RemoveDefault(const std::string& name);
  // The loader's values kept as the default of its format name.
  virtual void SaveDefault(const TLoader& loader);
  // A copy of the saved default of that name, else a new loader of the
  // registered class of that name, else none.
  virtual TRef<TLoader> LoaderFor(const std::string& name) const;
  virtual bool HasClasses() const;

  // The defaults from the user's file, else from the shipped one; a missing
  // file leaves them empty. Nothing while no loader class is registered.
  // Failures raise and leave the defaults as they were.
  void LoadDefaults();
  // Writes the defaults to the user's file through a new file renamed over
  // it. Nothing while no loader class is registered.
  void SaveDefaults() const;
  // The user's defaults file.
  std::string DefaultsPath() const;
  // What the user is told when no loader class is registered: the folder
  // the libraries are looked for in (the program's own, listed as "Loaders"
  // among the locations but not changed there) and every library file
  // passed over, with why.
  std::string NoLoadersMessage() const;

  // Resets the actions, loads the folder's libraries and hands each action
  // a run of them in their order; the first action fills the engine's
  // registry. Once classes are registered, a run binds nothing more.
  void Initialise() override;
  // Waits for the workers, merges the other actions' registries into the
  // engine's, collects what they passed over and resets them.
  void Finalise() override;

 protected:
  // Registry and defaults first, then the libraries (unloaded), then the
  // actions.
  ~TLoaderEngine() override;

 private:
  void Merge();

  TRef<TLoaderLibraries> libraries_;
  TRef<TLoaderClasses> registry_;
  TRef<TLoaders> defaults_;
  TSkippedLibraries skipped_;
  std::string library_folder_;
  std::string defaults_folder_;
  std::string user_defaults_folder_;
};
