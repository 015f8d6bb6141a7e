#pragma once

// The import wizard's way through its first pages and its closing summary,
// with no widget: which page follows "Storage" and "Input Format", when
// "Storage" lets the user go on, what the "Add" menu offers, and the text
// that sums the import up. The wizard asks these and shows the questions
// and messages they name.
//
// Main thread.

#include <cstdint>
#include <string>
#include <string_view>

class TInputs;
class TLoader;

enum class TImportPage : uint8_t {
  Stay,  // the page keeps the user
  Welcome,
  Storage,
  Formats,
  Support,
  Location,
  SqlServer,
  Databases,
  Selection,
  SelectDates,
  CustomDates,
  Last,
};

const char* ImportPageName(TImportPage page);

// Where the storage comes from on the "Storage" page.
enum class TStorageSource : uint8_t {
  Chooser,     // the storage chooser (the storages dock's imports)
  NamePanel,   // the list of storage names (a task's import)
  NewStorage,  // the new-storage frame (a task's import into a new storage)
};

// The chooser's choice (as TStorageChoiceKind).
enum class TStorageChoice : uint8_t { None = 0, Existing = 1, Named = 2 };

// What the named file's check found, and what the user answered.
enum class TNamedFileState : uint8_t {
  Creatable,         // no file yet, it can be made
  ExistsReplace,     // exists and may be written; the user agreed to replace it
  ExistsKeep,        // exists and may be written; the user said No
  NotWritable,       // cannot be written
};

struct TStoragePageState {
  TStorageSource source = TStorageSource::Chooser;
  TStorageChoice choice = TStorageChoice::None;
  bool database = false;
  // The display name of the chosen path, the panel's chosen name or the
  // frame's name, is not empty.
  bool has_name = false;
  // NamePanel: the chosen name is an open storage.
  bool storage_open = false;
  // An existing storage's loader name holds "SQL" (database imports).
  bool sql_loader = false;
  // Named file: what its check found.
  TNamedFileState file = TNamedFileState::Creatable;
  // Registered loader classes.
  int32_t loader_classes = 0;
  // A loader is known: there is one and its name is neither empty nor
  // "Unknown".
  bool loader_known = false;
};

// Whether "Storage" enables Next.
bool StorageNextEnabled(const TStoragePageState& state);
// The page after "Storage" (Stay keeps the user there).
TImportPage StorageNextPage(const TStoragePageState& state);
// Whether the named file's check needs the replace question, or stops with
// the cannot-create message.
bool NamedFileAsksReplace(const TStoragePageState& state);
bool NamedFileRefused(const TStoragePageState& state);
// The page after "Input Format": "Vorlex Support" when the user asked what
// the format is, else the database or location page.
TImportPage FormatsNextPage(bool support_requested, bool database);
// "Select Dates" and the last page's Back lead to "Custom Date Selection"
// when dates are picked one by one.
TImportPage SelectDatesNextPage(TImportPage base_next, bool custom_dates_shown_and_ticked);
TImportPage LastBackPage(TImportPage base_back, bool custom_dates_ticked);

// True when the loader is known (see TStoragePageState::loader_known).
bool IsKnownLoader(const TLoader* loader);
// True when a loader's format name holds "SQL" (ignoring nothing: as named).
bool IsSqlLoaderName(std::string_view name);

// The location frame's "Add" menu and Next.
struct TLocationMenu {
  bool file = false;
  bool folder = false;
  bool ftp = false;
  bool sql = false;  // the three server items
  bool next = false;
};
TLocationMenu LocationMenuFor(bool database, const TLoader* loader, int32_t input_count);

// The messages of the named file's check, for its path.
std::string StorageReplaceQuestion(std::string_view path);
std::string StorageCannotCreateMessage(std::string_view path);

// "Import <b>2 files,</b> <b>1 folder,</b>  into <b>Name.</b>": each kind
// of input in the tree, lower-cased, counted and sorted by name, then the
// storage's display name (escaped).
std::string ImportSummaryText(const TInputs& inputs, std::string_view storage_display_name);
