#pragma once

// The golden folders of the vendor formats (data/README.md): reading a case
// folder, making its loader from the library's registry, importing its log
// through the import protocol, and writing what came out as the text the
// folder's expectations are written in.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"
#include "loader/DateFormatLoaders.h"
#include "model/loaders/ImportProtocol.h"
#include "model/loaders/Loaders.h"

class THit;
class TStreamInput;
class TStreamLoader;

namespace golden {

// Pins what a log's reading may depend on besides the log: the time zone
// (Europe/Berlin, so a loader made here takes "+01:00"), the locale (the
// built-in defaults: "M/d/yyyy", "." and ":") and the clock (2026-06-15
// 12:00 UTC). Registers the library's classes. Call once per test suite.
void PinEnvironment();

// One issue as the folders write it: import (1 or 2), style (0 general,
// 1 date, 2 format, 3 file), byte range (-1 -1 for none) and a fragment of
// the message.
struct TIssueRow {
  int import = 1;
  int style = 0;
  int64_t first = -1;
  int64_t last = -1;
  std::string message;
};

struct TCase {
  std::filesystem::path folder;
  std::string name;                             // "<product>/<case>"
  std::map<std::string, std::string> settings;  // settings.txt, keys as written
  std::string input;                            // input.log
  std::string append;                           // append.log, read by a second import
  bool has_append = false;
  std::string format;             // format.txt: the display name, "" for none
  std::vector<std::string> hits;  // hits.txt, cells trimmed, joined by " | "
  std::vector<TIssueRow> issues;  // issues.txt
};

// Every folder data/<product>/<case>/ holding a settings.txt, in name order.
std::vector<std::filesystem::path> CaseFolders();
TCase ReadCase(const std::filesystem::path& folder);

// The display names of the loader's formats in detection order, joined by
// ", ".
std::string FormatNames(TStreamLoader& loader);

// What a loader says of itself (its name, the versions its settings form
// shows, its formats in detection order, its zone and date order), each
// compared with what is expected under the caller's trace.
struct TLoaderTexts {
  const char* name;
  const char* versions;
  const char* formats;
  const char* zone;
  const char* date_order;
};
void ExpectLoaderTexts(TDateFormatLoader& loader, const TLoaderTexts& expected);

// Whether the library has a registry row for the loader class.
bool HasLoaderRow(std::string_view class_name);

// The loader named by "loader" with the other settings applied (the keys of
// the run, TRunSetup, are left to RunSetupOf). Raises std::runtime_error for
// an unknown class or key.
TRef<TLoader> MakeLoader(const std::map<std::string, std::string>& settings);

// How the log is kept: as it is (in memory), or as a gzip or bzip2 file in a
// folder, read by the program's input of that kind, that each import finds
// grown by one more member (as `gzip -c >> log.gz` or a compressing log
// shipper writes).
enum class TLogForm { Plain, Gzip, Bzip2 };

// What settings.txt says about the run rather than the loader.
struct TRunSetup {
  std::string input = "access.log";  // "Input": the input's name, folders included
  double modified = 0;               // "Modified": the input's modified time; 0 none
  bool reload = false;               // "Reload": the loader saved and loaded between imports
  TLogForm form = TLogForm::Plain;   // a compressed form takes its file's time: no "Modified"
};

// The run keys of the settings; raises std::runtime_error for a value they
// cannot take.
TRunSetup RunSetupOf(const std::map<std::string, std::string>& settings);

// A hit as one row: import | date-time | protocol | status | code | source |
// source address:port | destination | destination address:port | resource |
// query | method | bytes in | bytes out | duration | agent | referrer |
// category.
std::string HitRow(int import, THit& hit);

// A row of cells separated by "|", each cell trimmed, joined by " | ".
std::string NormalRow(std::string_view row);

// Decodes "\t", "\r", "\n", "\\", "\xHH" in a text written in a folder file.
std::string Unescape(std::string_view text);

struct TImportRun {
  std::string format;  // the display name of the format the loader gave
  std::vector<std::string> hits;
  std::vector<TIssueRow> issues;
  std::vector<TImportOutcome> outcomes;
};

// Imports `parts` one after another, all through one loader: part i into
// the input named `names[i]` ("access.log" without one), each import seeing
// that input's log grown by the part.
TImportRun RunImports(TLoader& loader, const std::vector<std::string>& parts,
                      const std::vector<std::string>& names = {});

// Imports `parts` one after another into the one input the setup names,
// kept in the setup's form, with its modified time; with `reload` the loader
// (and the input) is saved and loaded back before each import after the
// first (`loader` is then the last one loaded).
TImportRun RunImports(TRef<TLoader>& loader, const std::vector<std::string>& parts,
                      const TRunSetup& setup);

}  // namespace golden
