/*
 * Reads golden cases, folders that hold a log, its settings and the hits and issues expected of
 * it, and runs loaders over logs so that a test can compare the two. A case's settings go two
 * ways: MakeLoader creates the loader from its registry row and applies the loader's keys, while
 * RunSetupOf takes the keys about the run. Both RunImports overloads end in RunNamedImports, which
 * grows a named input by one log part per import and collects the hits and the new issues.
 * Expected rows pass through NormalRow and actual ones through HitRow, so both have the same
 * spacing. PinEnvironment fixes the process-wide state, such as time zone and clock, for the whole
 * test program.
 */
#include "tests/loader/formats/GoldenCases.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/support/Locales.h"
#include "loader/CustomLoaders.h"
#include "loader/DateFormatLoaders.h"
#include "loader/IndexFormats.h"
#include "loader/LoaderRegistry.h"
#include "loader/StreamLoaders.h"
#include "loader/formats/CheckpointLoaders.h"
#include "loader/formats/MDaemonLoaders.h"
#include "loader/formats/MIMESweeperLoaders.h"
#include "loader/formats/NetgearLoaders.h"
#include "loader/formats/VorlexLoaders.h"
#include "loader/formats/WebWasherLoaders.h"
#include "model/hits/Hits.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Issues.h"
#include "tests/TestData.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/loader/FrameTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace golden {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The result points into the caller's text and is good only as long as that text lives.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The lines of a folder text file that are neither blank nor comments.
std::vector<std::string> ContentLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    // Trimming also drops the '\r' of a file with Windows line ends.
    const std::string_view line = Trim(std::string_view(text).substr(at, end - at));
    if (!line.empty() && line.front() != '#') lines.emplace_back(line);
    // When the last line has no newline, end is text.size(), so this steps past the size and ends
    // the loop.
    at = end + 1;
  }
  return lines;
}

// Splits at the first '=', so a value may hold further ones. Of two lines with the same key the
// later one wins.
std::map<std::string, std::string> ReadSettings(const std::string& text) {
  std::map<std::string, std::string> settings;
  for (const std::string& line : ContentLines(text)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) throw std::runtime_error("setting without '=': " + line);
    std::string_view value = Trim(std::string_view(line).substr(equals + 1));
    // A value in double quotes keeps its blanks.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // Unescaping comes last, after trimming and unquoting, so a blank written as an escape
    // survives: Separator=\t yields a tab, which Trim would have removed had it been unescaped
    // first.
    settings[std::string(Trim(std::string_view(line).substr(0, equals)))] = Unescape(value);
  }
  return settings;
}

TIssueRow ReadIssue(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t at = 0;
  for (int cell = 0; cell < 3; ++cell) {
    const std::size_t bar = line.find('|', at);
    if (bar == std::string::npos) throw std::runtime_error("issue row needs 4 cells: " + line);
    cells.emplace_back(Trim(std::string_view(line).substr(at, bar - at)));
    at = bar + 1;
  }
  TIssueRow row;
  row.import = std::stoi(cells[0]);
  row.style = std::stoi(cells[1]);
  // A lone "-" means no range and leaves first and last as TIssueRow initializes them.
  if (cells[2] != "-") {
    // The search starts at the second character so that a leading minus sign is not taken for the
    // dash: "-1-5" is first -1, last 5.
    const std::size_t dash = cells[2].find('-', 1);
    if (dash == std::string::npos) throw std::runtime_error("range is first-last or -: " + line);
    row.first = std::stoll(cells[2].substr(0, dash));
    row.last = std::stoll(cells[2].substr(dash + 1));
  }
  row.message = Unescape(Trim(std::string_view(line).substr(at)));
  return row;
}

// "Attribute=n; Attribute=n": the named attributes mapped, the rest -1.
TIndexTable ReadIndices(std::string_view text) {
  TIndexTable indices = UnmappedIndices();
  while (!text.empty()) {
    // For the last pair find returns npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find(';'), text.size());
    const std::string_view pair = text.substr(0, end);
    // remove_prefix must not go beyond the size, hence the clamp when no ';' follows.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Lets the text end with a ';' or hold empty places between two of them.
    if (Trim(pair).empty()) continue;
    const std::size_t equals = pair.find('=');
    // Without an '=' this takes the whole pair as the name; the check below rejects it before the
    // value is read.
    const std::string_view name = Trim(pair.substr(0, equals));
    int32_t attribute = 0;
    while (attribute < kIndexAttributeCount && IndexAttributeName(attribute) != name) ++attribute;
    // The search stops at kIndexAttributeCount when no attribute has the name, so an unknown name
    // throws before it can index the table.
    if (equals == std::string_view::npos || attribute == kIndexAttributeCount) {
      throw std::runtime_error("not an attribute=field pair: " + std::string(pair));
    }
    indices[attribute] = std::stoi(std::string(Trim(pair.substr(equals + 1))));
  }
  return indices;
}

// The row found belongs to the vector passed in, so the caller must keep that vector while it uses
// the pointer. The result is null when no row's class has the name.
const TLoaderRow* FindRow(const std::vector<TLoaderRow>& rows, std::string_view class_name) {
  for (const TLoaderRow& row : rows) {
    if (std::string_view(row.loader_class().name) == class_name) return &row;
  }
  return nullptr;
}

std::string AddressCell(uint32_t address, uint16_t port) {
  return IPToString(address) + ":" + std::to_string(port);
}

// Turns each hit into its text row at once, because the run passes the same THit object to every
// import and a kept reference would show later values. The rows belong to the caller and outlast
// the sink.
class TCollectingSink final : public TImportSink {
 public:
  TCollectingSink(int import, std::vector<std::string>& rows) : import_(import), rows_(rows) {}
  bool Accepts(THit& /*hit*/) override { return true; }
  int32_t AddHit(THit& hit) override {
    rows_.push_back(HitRow(import_, hit));
    // The vector is shared by all imports of a run, so this number goes on counting from one
    // import to the next.
    return static_cast<int32_t>(rows_.size());
  }

 private:
  int import_;
  std::vector<std::string>& rows_;
};

}  // namespace

// The work sits in the initializer of a static local, so it is done on the first call and later
// calls change nothing.
void PinEnvironment() {
  static const bool pinned = [] {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    SetLocale(TLocale{});
    // Static because SetClock is given its address, which has to stay valid after this initializer
    // returns. In the zone set above the fixed moment is 14:00, summer time.
    static const TFixedClock clock(1781524800000);  // 2026-06-15 12:00 UTC
    SetClock(&clock);
    frame_testing::RegisterClasses();
    const std::vector<TLoaderRow> rows = LoaderRows();
    RegisterLibraryClasses(Factory(), rows);
    return true;
  }();
  (void)pinned;
}

// Looks exactly two levels deep, product and then case. A folder counts as a case only if it has a
// settings.txt, so others may lie beside it.
std::vector<fs::path> CaseFolders() {
  std::vector<fs::path> folders;
  const fs::path data = TestDataFolder() / "loader" / "formats" / "data";
  for (const auto& product : fs::directory_iterator(data)) {
    if (!product.is_directory()) continue;
    for (const auto& folder : fs::directory_iterator(product.path())) {
      if (fs::exists(folder.path() / "settings.txt")) folders.push_back(folder.path());
    }
  }
  // Directory iteration has no defined order; sorting gives the cases the same order on each
  // machine.
  std::sort(folders.begin(), folders.end());
  return folders;
}

// The logs are taken byte for byte, while the other files are trimmed or read line by line without
// blanks and comments.
TCase ReadCase(const fs::path& folder) {
  TCase c;
  c.folder = folder;
  c.name = folder.parent_path().filename().string() + "/" + folder.filename().string();
  c.settings = ReadSettings(ReadFile(folder / "settings.txt"));
  c.input = ReadFile(folder / "input.log");
  // Kept apart from the text, since an empty append.log and a missing one both read as an empty
  // string.
  c.has_append = fs::exists(folder / "append.log");
  if (c.has_append) c.append = ReadFile(folder / "append.log");
  // Trim returns a view of the temporary that ReadFile made, so the string has to be built within
  // this same statement.
  c.format = std::string(Trim(ReadFile(folder / "format.txt")));
  for (const std::string& line : ContentLines(ReadFile(folder / "hits.txt"))) {
    // Hit rows are only respaced. Unlike issue messages they are not unescaped, so a backslash in
    // hits.txt stands for itself.
    c.hits.push_back(NormalRow(line));
  }
  for (const std::string& line : ContentLines(ReadFile(folder / "issues.txt"))) {
    c.issues.push_back(ReadIssue(line));
  }
  return c;
}

// Lists the names in the order of the loader's format classes, which makes that order part of what
// ExpectLoaderTexts compares.
std::string FormatNames(TStreamLoader& loader) {
  std::string names;
  const TStreamFormatClasses& classes = loader.FormatClasses();
  for (int32_t i = 0; i < classes.Count(); ++i) {
    names += (i ? ", " : "") + classes.NameOf(classes.GetClass(i));
  }
  return names;
}

// Uses EXPECT rather than ASSERT, so one run reports every text that differs.
void ExpectLoaderTexts(TDateFormatLoader& loader, const TLoaderTexts& expected) {
  EXPECT_EQ(loader.FormatName(), expected.name);
  std::string versions;
  loader.GetDescription(versions);
  EXPECT_EQ(versions, expected.versions);
  EXPECT_EQ(FormatNames(loader), expected.formats);
  EXPECT_EQ(loader.Timezone(), expected.zone);
  EXPECT_EQ(loader.DateParser().GetIndices(), expected.date_order);
}

bool HasLoaderRow(std::string_view class_name) {
  // The vector is a temporary that lives until the end of this statement, long enough for the null
  // test.
  return FindRow(LoaderRows(), class_name) != nullptr;
}

namespace {

// The MDaemon loader's flag stored under the key, or none.
bool* MDaemonFlagOf(TMDaemonLoader& loader, std::string_view key) {
  // A pointer serves both as the test whether the key is a flag and as the place to store it. Null
  // sends MakeLoader on to its remaining branches.
  if (key == "IsSubject") return &loader.IsSubject;
  if (key == "EntryTypeSMTP") return &loader.EntryTypeSMTP;
  if (key == "EntryTypeAntiVirus") return &loader.EntryTypeAntiVirus;
  if (key == "EntryTypeCompact") return &loader.EntryTypeCompact;
  if (key == "EntryTypeRAW") return &loader.EntryTypeRAW;
  return nullptr;
}

}  // namespace

// A key is accepted only if the created loader is of the class that has the setting. Any other
// key, misspelled or meant for another loader, ends in the last branch and throws, so no setting
// is silently ignored.
TRef<TLoader> MakeLoader(const std::map<std::string, std::string>& settings) {
  const auto named = settings.find("loader");
  if (named == settings.end()) throw std::runtime_error("settings name no loader");
  const std::vector<TLoaderRow> rows = LoaderRows();
  const TLoaderRow* row = FindRow(rows, named->second);
  if (!row) throw std::runtime_error("no registry row for " + named->second);
  TRef<TLoader> loader(static_cast<TLoader*>(row->loader_class().CreateInstance()));
  // The map is sorted, so settings are applied in the order of their keys and not as written in
  // settings.txt: DateFormat before Default, Separator before Timezone.
  for (const auto& [key, value] : settings) {
    // The loader name is used above, and the other three belong to RunSetupOf.
    if (key == "loader" || key == "Input" || key == "Modified" || key == "Reload") continue;
    if (key == "Timezone") {
      loader->SetTimezone(value);
    } else if (key == "Default" && dynamic_cast<TStreamLoader*>(loader.get())) {
      static_cast<TStreamLoader&>(*loader).SetDefaultFormat(value);
    } else if (key == "DateFormat" && dynamic_cast<TDateFormatLoader*>(loader.get())) {
      static_cast<TDateFormatLoader&>(*loader).DateParser().SetIndices(value);
    } else if (key == "Separator" && dynamic_cast<TCustomBaseLoader*>(loader.get())) {
      static_cast<TCustomBaseLoader&>(*loader).SetSeparator(value);
    } else if (key == "Indices" && dynamic_cast<TCustomBaseLoader*>(loader.get())) {
      static_cast<TCustomBaseLoader&>(*loader).SetIndices(ReadIndices(value));
    } else if (key == "LoadIPAsText" && dynamic_cast<TCheckpointLoader*>(loader.get())) {
      if (value != "yes" && value != "no") throw std::runtime_error("LoadIPAsText is yes or no");
      static_cast<TCheckpointLoader&>(*loader).SetLoadIPAsText(value == "yes");
    } else if (auto* mdaemon = dynamic_cast<TMDaemonLoader*>(loader.get());
               mdaemon && MDaemonFlagOf(*mdaemon, key)) {
      if (value != "yes" && value != "no") throw std::runtime_error(key + " is yes or no");
      *MDaemonFlagOf(*mdaemon, key) = value == "yes";
    } else if (key == "Size" && dynamic_cast<TWebWasherLoader*>(loader.get())) {
      if (value != "yes" && value != "no") throw std::runtime_error("Size is yes or no");
      static_cast<TWebWasherLoader&>(*loader).SetSize(value == "yes");
    } else if (key == "Profile" && dynamic_cast<TMIMESweeperLoader*>(loader.get())) {
      if (value != "yes" && value != "no") throw std::runtime_error("Profile is yes or no");
      static_cast<TMIMESweeperLoader&>(*loader).SetProfile(value == "yes");
    } else if (key == "EnableBlocking" && dynamic_cast<TNetgearLoader*>(loader.get())) {
      if (value != "yes" && value != "no") throw std::runtime_error("EnableBlocking is yes or no");
      static_cast<TNetgearLoader&>(*loader).SetEnableBlocking(value == "yes");
    } else if (key == "Blocked" && dynamic_cast<TNetgearLoader*>(loader.get())) {
      static_cast<TNetgearLoader&>(*loader).Blocked().SetAsText(value);
    } else if (key == "IsContent" && dynamic_cast<TVorlexLoader*>(loader.get())) {
      if (value != "yes" && value != "no") throw std::runtime_error("IsContent is yes or no");
      static_cast<TVorlexLoader&>(*loader).SetIsContent(value == "yes");
    } else if (key == "Inputs" && dynamic_cast<TVorlexLoader*>(loader.get())) {
      TAdvStrings& inputs = static_cast<TVorlexLoader&>(*loader).Inputs();
      // The setting replaces the inputs the loader starts with. "a, b" gives two entries, "a,"
      // gives one, and an empty value leaves the list empty.
      inputs.Clear();
      for (std::string_view rest = value; !rest.empty();) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        inputs.Add(Trim(rest.substr(0, comma)));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
      }
    } else {
      throw std::runtime_error("unknown setting " + key + " for " + named->second);
    }
  }
  return loader;
}

// A key that is absent leaves the default of TRunSetup. The form of the log is not a setting; the
// caller chooses it.
TRunSetup RunSetupOf(const std::map<std::string, std::string>& settings) {
  TRunSetup setup;
  if (const auto input = settings.find("Input"); input != settings.end()) {
    if (input->second.empty()) throw std::runtime_error("Input names no input");
    setup.input = input->second;
  }
  if (const auto modified = settings.find("Modified"); modified != settings.end()) {
    // "yyyy-mm-dd hh:nn:ss", local time as a file's modified time is read.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Catches text after the seconds: "08:00:00x" fills seven fields instead of six and is
    // rejected, as is "08:00" with only five.
    char tail = 0;
    TDateTime date = 0;
    if (std::sscanf(modified->second.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day,
                    &hour, &minute, &second, &tail) != 6 ||
        !DateTryEncode(year, month, day, date) || hour > 23 || minute > 59 || second > 59) {
      throw std::runtime_error("Modified is not yyyy-mm-dd hh:nn:ss: " + modified->second);
    }
    // A TDateTime counts days, so the time is added as a fraction: 06:00:00 is 21600 / 86400 =
    // 0.25.
    setup.modified = date + (hour * 3600 + minute * 60 + second) / 86400.0;
  }
  if (const auto reload = settings.find("Reload"); reload != settings.end()) {
    if (reload->second != "yes" && reload->second != "no") {
      throw std::runtime_error("Reload is yes or no: " + reload->second);
    }
    setup.reload = reload->second == "yes";
  }
  return setup;
}

// The order of the cells is the column order of hits.txt: the import number and 17 cells after it.
// Adding or moving one means changing the hits.txt of every case.
std::string HitRow(int import, THit& hit) {
  std::string row = std::to_string(import);
  const auto cell = [&row](std::string_view text) {
    row += " | ";
    // Blanks around a value are dropped because NormalRow drops them from the expected row too.
    row += Trim(text);
  };
  cell(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", hit.DateTime()));
  cell(std::to_string(hit.Protocol()));
  cell(std::to_string(hit.Status()));
  cell(std::to_string(hit.StatusCode()));
  cell(hit.Source());
  cell(AddressCell(hit.SourceAddress(), hit.SourcePort()));
  cell(hit.Destination());
  cell(AddressCell(hit.DestinationAddress(), hit.DestinationPort()));
  cell(hit.Resource());
  cell(hit.Query());
  cell(hit.Method());
  cell(std::to_string(hit.BytesIn()));
  cell(std::to_string(hit.BytesOut()));
  cell(std::to_string(hit.Duration()));
  cell(hit.Agent());
  cell(hit.Referer());
  cell(hit.Category());
  return row;
}

// Respaces a row so that hits.txt may align its columns freely: "1|x  |   y" becomes "1 | x | y".
// An empty cell stays in place, and a row without bars is just trimmed.
std::string NormalRow(std::string_view row) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t bar = row.find('|', at);
    out += Trim(row.substr(at, bar == std::string_view::npos ? row.npos : bar - at));
    if (bar == std::string_view::npos) break;
    out += " | ";
    at = bar + 1;
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    switch (next) {
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 'x':
        // Here i stands on the 'x', so both digits exist only if i + 2 is still inside the text.
        // For "\x41" i is 1 and the size 4, and the result is 'A'.
        if (i + 2 < text.size()) {
          out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
          i += 2;
        }
        break;
      default:
        out += next;
        break;
    }
  }
  return out;
}

namespace {

// One input of a run: its log so far and the issues already taken.
struct TNamedInput {
  TRef<TStreamInput> input;
  std::string log;
  // Issues pile up on the input over the run; this count marks those already copied, so that each
  // is recorded once, with the import that raised it.
  int32_t issues_seen = 0;
};

// The plain form: the whole log so far in memory.
void GrowPlainLog(TNamedInput& named, const std::string& part) {
  named.log += part;
  // The input is given the whole log every time, not just the new part; where reading goes on is
  // up to the place the input keeps.
  static_cast<input_testing::TTestStreamInput&>(*named.input)
      .SetSource(input_testing::MemoryOf(named.log).get());
}

// The compressed forms: each input a file of the run's folder, grown by a
// member per part.
class TCompressedLogs {
 public:
  explicit TCompressedLogs(TLogForm form) : form_(form), folder_(MakeRef<TGenericFolder>()) {
    folder_->SetName(root_.Path());
  }

  // The file input of that name, made on first use.
  TStreamInput& InputOf(const std::string& name) {
    const std::string path = PathOf(name);
    if (TInput* input = folder_->FindInput(path)) return static_cast<TStreamInput&>(*input);
    // Creates the file empty, and would empty an existing one. It is reached only for a name the
    // folder does not know yet, so call InputOf before the first Append for that name.
    std::ofstream(path, std::ios::binary).flush();
    const TAdvClassInfo& kind =
        form_ == TLogForm::Gzip ? TGZipFile::ClassInfo() : TBzipFile::ClassInfo();
    return static_cast<TStreamInput&>(*folder_->ForceInput(path, kind));
  }
  void Append(const std::string& name, const std::string& part) {
    // Each part is written as a complete gzip member or bzip2 stream. Both formats allow several
    // in a row, which unpack to the parts joined together.
    std::ofstream(PathOf(name), std::ios::binary | std::ios::app)
        << (form_ == TLogForm::Gzip ? samples::GzipMember(part) : samples::Bzip2Stream(part));
  }
  // The folder with its files saved and loaded back, as between two runs.
  void Reload() { folder_ = input_testing::RoundTrip(*folder_); }

 private:
  // A file input reads a file of its folder itself.
  std::string PathOf(const std::string& name) const {
    if (name.find('/') != std::string::npos) {
      throw std::runtime_error("a compressed log is named without folders: " + name);
    }
    // No separator is put between the two, so root_.Path() has to end with one.
    return root_.Path() + name + (form_ == TLogForm::Gzip ? ".gz" : ".bz2");
  }

  TLogForm form_;
  // Declared before folder_, so it is destroyed after it and the directory outlives the inputs
  // that read from it.
  support_testing::TTempFolder root_;
  TRef<TGenericFolder> folder_;
};

// Import n, counted from 1, appends parts[n - 1] to the log of its input and imports that input.
// With a reload the loader behind the reference is replaced, so the caller ends up with the last
// one loaded.
TImportRun RunNamedImports(TRef<TLoader>& loader, const std::vector<std::string>& parts,
                           const std::vector<std::string>& names, const TRunSetup& setup) {
  const bool plain = setup.form == TLogForm::Plain;
  // Setting the time is possible only for the in-memory input, so asking for it with a compressed
  // form throws rather than being ignored.
  if (!plain && setup.modified != 0) {
    throw std::runtime_error("a compressed log has its file's modified time");
  }
  std::unique_ptr<TCompressedLogs> files;
  if (!plain) files = std::make_unique<TCompressedLogs>(setup.form);
  // Each input named keeps its own log, its own issues and its place.
  std::map<std::string, TNamedInput> inputs;
  TImportRun run;
  auto hit = MakeRef<THit>();
  for (std::size_t import = 1; import <= parts.size(); ++import) {
    // Parts beyond the list of names go to setup.input. A name may return: with "a", "b", "a" the
    // third part continues the log of the first.
    const std::string name = import <= names.size() ? names[import - 1] : setup.input;
    TNamedInput& named = inputs[name];
    // What the loader and the input keep across a save (the loader's
    // settings, the input's place and resume state) goes on; what the
    // loader's formats held for the input in memory does not.
    const bool reload = setup.reload && import > 1;
    // From the second import on, the loader is saved and loaded back before it sees the new part.
    if (reload) loader = input_testing::RoundTrip(*loader);
    if (plain) {
      if (!named.input) {
        named.input = frame_testing::InputOf("", name);
      } else if (reload) {
        named.input = input_testing::RoundTrip(*named.input);
      }
      // Set on each import, since a reload has put a new object in place of the input.
      static_cast<input_testing::TTestStreamInput&>(*named.input).SetModified(setup.modified);
      GrowPlainLog(named, parts[import - 1]);
    } else {
      if (reload) {
        named.input = nullptr;  // a file of the folder: it goes with the folder
        // Replaces the folder and with it all its inputs, so the input has to be looked up again
        // by name below.
        files->Reload();
      }
      named.input = TRef<TStreamInput>::Linked(&files->InputOf(name));
      // Has to follow InputOf, which on first use creates the file empty and would wipe a part
      // written earlier.
      files->Append(name, parts[import - 1]);
    }
    TStreamInput& input = *named.input;
    TCollectingSink sink(static_cast<int>(import), run.hits);
    run.outcomes.push_back(
        ImportInput(*loader, input, *hit, sink, TImportLimits{.issue_limit = 0}));
    // The format is noted after the first import only; it is empty if the loader has none for the
    // input.
    if (import == 1) {
      TFormat* format = loader->FormatFor(input);
      run.format = format ? format->Name() : std::string();
    }
    TInputIssues& issues = *input.Issues();
    // Starts where the last import of this input stopped. With two issues after import 1 and three
    // after import 2, only the third is recorded for import 2. This relies on the list keeping its
    // earlier issues across a reload.
    for (; named.issues_seen < issues.Count(); ++named.issues_seen) {
      const TInputIssue& issue = *issues.GetInputIssue(named.issues_seen);
      run.issues.push_back({static_cast<int>(import), static_cast<int>(issue.Style()),
                            issue.First(), issue.Last(), issue.Message()});
    }
  }
  return run;
}

}  // namespace

TImportRun RunImports(TLoader& loader, const std::vector<std::string>& parts,
                      const std::vector<std::string>& names) {
  // This reference is local, so a loader replaced by a reload would not reach the caller; the
  // overload taking a TRef passes it on.
  TRef<TLoader> borrowed = TRef<TLoader>::Linked(&loader);
  return RunNamedImports(borrowed, parts, names, TRunSetup{});
}

// All parts go to the one input that setup names, as one growing log.
TImportRun RunImports(TRef<TLoader>& loader, const std::vector<std::string>& parts,
                      const TRunSetup& setup) {
  return RunNamedImports(loader, parts, {}, setup);
}

}  // namespace golden
