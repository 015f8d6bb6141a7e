#pragma once

// TFormatChoice: what the format list and the format drop-down share, with
// no widget: the loader the user has chosen (owned; none, or a loader of a
// registered class), the loader engine that makes loaders by format name
// (borrowed), and the table of the loader classes the list offers. The
// database loaders read tables, not files: an import of files never offers
// them, an import of databases offers nothing else.
//
// Main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/objects/AdvObjects.h"

class TLoader;
class TLoaderClasses;
class TLoaderEngine;

// The format names of the two loaders that read database tables.
inline constexpr char kMsSqlLoaderName[] = "Microsoft SQL Loader";
inline constexpr char kMySqlLoaderName[] = "Novell Nsure Audit (MySQL)";

// True for either database loader's name, ignoring case.
bool IsDatabaseLoaderName(std::string_view name);
// The format names shown in bold, the products most logs come from
// (ignoring case).
bool IsProminentFormatName(std::string_view name);

// Shows the loader properties dialog for `loader` (a clone the dialog may
// change or replace), saving its values as the defaults of the loader's name
// when `save_as_defaults`, searching `registry` for the settings form when
// given (else the engine's). Answers true after OK, `loader` then holding
// the dialog's loader. The frames run the loader dialog; a run set here
// takes its place (tests answer the dialog so).
using TLoaderDialogRun = std::function<bool(TLoaderEngine& engine, TRef<TLoader>& loader,
                                            bool save_as_defaults, TLoaderClasses* registry)>;
void SetLoaderDialogRun(TLoaderDialogRun run);
const TLoaderDialogRun& LoaderDialogRun();

class TFormatChoice {
 public:
  TFormatChoice();
  ~TFormatChoice();
  TFormatChoice(const TFormatChoice&) = delete;
  TFormatChoice& operator=(const TFormatChoice&) = delete;

  TLoaderEngine* Engine() const { return engine_; }
  void SetEngine(TLoaderEngine* engine) { engine_ = engine; }

  // The chosen loader; none until one is given or picked.
  TLoader* Loader() const { return loader_.get(); }
  // Takes over the loader (none clears the choice).
  void SetLoader(TRef<TLoader> loader);
  // A picking by name happened since the flag was last cleared.
  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  bool Database() const { return database_; }

  // The listed classes (FilterLoaders fills them).
  TLoaderClasses& Listed() const { return *listed_; }
  int32_t ListedCount() const;
  // Refills the list from the engine's registry in its order: the two
  // database loaders alone for databases, every other class otherwise.
  void FilterLoaders(bool database);

  // No loader, or one whose format name is "Unknown".
  bool IsUnknown() const;
  // A loader is chosen and its class has a settings form.
  bool HasSettingsForm() const;
  // A loader is chosen and the engine keeps defaults under its name.
  bool HasSavedDefaults() const;
  // Defaults are kept under that name.
  bool HasSavedDefaultsFor(std::string_view name) const;
  // Forgets the defaults of the chosen loader's name and takes a new
  // loader of that name from the engine.
  void ResetDefaults();
  // The properties dialog (`run`) on a clone of the chosen loader; after OK
  // the dialog's loader is the chosen one. False without a loader, an engine
  // or a dialog, and after Cancel.
  bool EditProperties(bool save_as_defaults, TLoaderClasses* registry, const TLoaderDialogRun& run);
  // The chosen loader becomes the engine's loader for the name: a copy of
  // its saved defaults, else a new one of the class, else none. Sets the
  // changed flag.
  void SelectByName(const std::string& name);
  // Picks the listed row when it names another loader than the chosen one
  // (ignoring case); answers whether it did.
  bool SelectIndex(int32_t row);
  // The listed row of the chosen loader's name ("Unknown" without a
  // loader); -1 when not listed.
  int32_t IndexOfCurrent() const;

  // The cells of a listed row: 1 when the chosen loader is of the row's
  // class or one derived from it, else 0; the name, escaped, bold for the
  // prominent products; the description in italics.
  int32_t RowState(int32_t row) const;
  std::string RowName(int32_t row) const;
  std::string RowDescription(int32_t row) const;
  // Type-to-find: from `from` (row 0 when invalid) the first listed name
  // starting with the text, ignoring case, wrapping around once; -1.
  int32_t FindRow(std::string_view text, int32_t from) const;

 private:
  TLoaderEngine* engine_ = nullptr;
  TRef<TLoader> loader_;
  TRef<TLoaderClasses> listed_;
  bool changed_ = false;
  bool database_ = false;
};
