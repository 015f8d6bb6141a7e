/*
 * Keeps one chosen loader and a filtered table of loader classes, and turns table rows into cell
 * text for a list. An engine must be set before FilterLoaders, which copies entries from the
 * engine's registry into the table that the row methods index. SelectIndex passes a new pick to
 * SelectByName, which asks the engine for a loader and raises the changed flag; SetLoader,
 * ResetDefaults and EditProperties replace the loader without raising it. The properties dialog
 * comes in as a function, which keeps widgets out of this code.
 */
#include "views/import/FormatChoices.h"

#include <array>
#include <string_view>

#include "app/imports/LoaderActions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"

namespace {

constexpr std::array<std::string_view, 7> kProminentFormatNames = {
    "Vorlex", "Microsoft ISA Server", "Microsoft Proxy", "Cisco", "Checkpoint", "Novell",
    "Squid Proxy"};

bool FormatNamesEqual(std::string_view a, std::string_view b) {
  return StringCompareInsensitive(a, b) == 0;
}

// The description a loader class gives of itself, asked of a short-lived
// instance; empty for a class that cannot be made.
std::string DescriptionOfLoaderClass(TAdvClass loader_class) {
  if (!loader_class || !loader_class->create) return {};
  TRef<TLoader> loader(static_cast<TLoader*>(loader_class->CreateInstance()));
  std::string text;
  loader->GetDescription(text);
  return text;
}

// A static inside the function is built on the first call, so a run can be set even while other
// globals are still being constructed. It starts empty, and callers must test it before calling
// it.
TLoaderDialogRun& LoaderDialogRunSlot() {
  static TLoaderDialogRun run;
  return run;
}

}  // namespace

void SetLoaderDialogRun(TLoaderDialogRun run) { LoaderDialogRunSlot() = std::move(run); }

const TLoaderDialogRun& LoaderDialogRun() { return LoaderDialogRunSlot(); }

bool IsDatabaseLoaderName(std::string_view name) {
  return FormatNamesEqual(name, kMsSqlLoaderName) || FormatNamesEqual(name, kMySqlLoaderName);
}

bool IsProminentFormatName(std::string_view name) {
  for (std::string_view prominent : kProminentFormatNames) {
    if (FormatNamesEqual(name, prominent)) return true;
  }
  return false;
}

TFormatChoice::TFormatChoice() : listed_(MakeRef<TLoaderClasses>()) {}

TFormatChoice::~TFormatChoice() = default;

void TFormatChoice::SetLoader(TRef<TLoader> loader) { loader_ = std::move(loader); }

int32_t TFormatChoice::ListedCount() const { return listed_->Count(); }

void TFormatChoice::FilterLoaders(bool database) {
  // The flag is stored and the old rows are dropped even without an engine, so no rows of an
  // earlier filter stay behind.
  database_ = database;
  listed_->Clear();
  if (!engine_) return;
  const TLoaderClasses& registry = engine_->Registry();
  for (int32_t i = 0; i < registry.Count(); ++i) {
    // One comparison serves both filters. With database true, "Cisco" gives false and is skipped
    // while a database loader gives true and is kept; with database false it is the other way
    // round.
    if (IsDatabaseLoaderName(registry.GetFormatName(i)) != database) continue;
    listed_->Add(registry.GetLoaderClass(i), registry.GetFormClass(i));
  }
}

bool TFormatChoice::IsUnknown() const {
  return !loader_ || FormatNamesEqual(loader_->FormatName(), "Unknown");
}

bool TFormatChoice::HasSettingsForm() const {
  // The engine's whole registry is asked, not the listed table, so the filter has no effect on the
  // answer.
  return loader_ && engine_ && !engine_->Registry().FormClassFor(*loader_).empty();
}

bool TFormatChoice::HasSavedDefaults() const {
  return loader_ && HasSavedDefaultsFor(loader_->FormatName());
}

bool TFormatChoice::HasSavedDefaultsFor(std::string_view name) const {
  return engine_ && engine_->Defaults().ExistsName(name);
}

void TFormatChoice::ResetDefaults() {
  if (!engine_ || !loader_) return;
  // The name is copied first because loader_ is replaced below. The defaults must be removed
  // before LoaderFor runs, or it would answer with a copy of them.
  const std::string name = loader_->FormatName();
  engine_->RemoveDefault(name);
  loader_ = engine_->LoaderFor(name);
}

bool TFormatChoice::EditProperties(bool save_as_defaults, TLoaderClasses* registry,
                                   const TLoaderDialogRun& run) {
  if (!loader_ || !engine_ || !run) return false;
  // The dialog works on a clone, so Cancel or an empty result leaves the chosen loader as it was.
  TRef<TLoader> clone(AdvClone(loader_.get()));
  if (!run(*engine_, clone, save_as_defaults, registry) || !clone) return false;
  loader_ = std::move(clone);
  return true;
}

void TFormatChoice::SelectByName(const std::string& name) {
  loader_ = engine_ ? engine_->LoaderFor(name) : TRef<TLoader>();
  changed_ = true;
}

bool TFormatChoice::SelectIndex(int32_t row) {
  if (row < 0 || row >= listed_->Count()) return false;
  const std::string& name = listed_->GetFormatName(row);
  // Picking the current format again keeps the loader with any settings edited in it, where
  // SelectByName would put another in its place.
  if (loader_ && FormatNamesEqual(loader_->FormatName(), name)) return false;
  SelectByName(name);
  return true;
}

int32_t TFormatChoice::IndexOfCurrent() const {
  return listed_->IndexOfName(loader_ ? loader_->FormatName() : std::string("Unknown"));
}

int32_t TFormatChoice::RowState(int32_t row) const {
  if (!loader_ || row < 0 || row >= listed_->Count()) return 0;
  // The test is by class, so a derived loader also marks a listed row of its base class, while
  // IndexOfCurrent goes by name and gives one row.
  return loader_->IsClassByName(*listed_->GetLoaderClass(row)) ? 1 : 0;
}

std::string TFormatChoice::RowName(int32_t row) const {
  const std::string& name = listed_->GetFormatName(row);
  // The name is escaped before the bold tags are added, so the tags still work as markup.
  // Prominence is tested on the unescaped name.
  std::string cell = EncodeHTML(name);
  return IsProminentFormatName(name) ? "<b>" + cell + "</b>" : cell;
}

std::string TFormatChoice::RowDescription(int32_t row) const {
  return "<i>" + EncodeHTML(DescriptionOfLoaderClass(listed_->GetLoaderClass(row))) + " </i>";
}

int32_t TFormatChoice::FindRow(std::string_view text, int32_t from) const {
  const int32_t count = listed_->Count();
  if (count == 0) return -1;
  if (from < 0 || from >= count) from = 0;
  for (int32_t step = 0; step < count; ++step) {
    // With 5 rows and from at 3, the rows are tried in the order 3, 4, 0, 1, 2. The starting row
    // is included, so typing a further letter can stay on the same row.
    const int32_t row = (from + step) % count;
    // The size test keeps a name shorter than the typed text from counting as a match.
    if (StringCompareInsensitiveLength(listed_->GetFormatName(row), text, text.size()) == 0 &&
        listed_->GetFormatName(row).size() >= text.size()) {
      return row;
    }
  }
  return -1;
}
