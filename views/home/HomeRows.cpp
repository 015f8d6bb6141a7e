/*
 * Builds the start page's texts and decides what a typed prefix, a drop-down item or a guide link
 * stands for, without touching a widget. BuildHomeRows turns the counts into rows, and their order
 * matters to the rest: FindHomeRow answers with a position in them, and ChooseHomeLocation takes
 * item i + 1 for row i. Nothing is kept between calls; results go back as values, except the row
 * FindHomeRow writes through its argument.
 */
#include "views/home/HomeRows.h"

#include <array>
#include <cstdio>

#include "foundation/objects/AsciiCase.h"
#include "foundation/widgets/HTMLLabelLayout.h"
#include "model/selection/Metrics.h"
#include "views/docks/DockRegistries.h"

namespace {

// The format must hold exactly one %lld; the cast makes the argument fit it whatever type int64_t
// is on the platform. Text beyond 159 characters is cut off, not written past the buffer.
std::string HomeCountText(const char* format, int64_t count) {
  char text[160];
  std::snprintf(text, sizeof text, format, static_cast<long long>(count));
  return text;
}

// The last <b> in the count's format is closed only by the literal after the size, so the pieces
// must stay together: 2 storages give "<b>2</b> active using <b>", then the escaped size, then
// "</b> of disk space."
std::string HomeStoragesText(const THomeCounts& counts) {
  if (counts.storages <= 0) {
    return "You have no files loaded. <b><a Import>Import Log data</a></b> now";
  }
  return "Log files are loaded into a compressed format called a storage. You use storages for "
         "importing log files and managing your data." +
         HomeCountText(" <b>%lld</b> active using <b>", counts.storages) +
         HTMLLabelEscape(FormatSizeWithUnit(counts.size_unit, counts.storage_bytes)) +
         "</b> of disk space.";
}

char HomeLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length test comes first so that name[i] stays in range. An empty text matches every name.
bool HomeNameBegins(std::string_view name, std::string_view text) {
  if (name.size() < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (HomeLower(name[i]) != HomeLower(text[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<THomeRow> BuildHomeRows(const THomeCounts& counts) {
  const std::array<THomeRow, 7> docks = {{
      {"Storages", HomeStoragesText(counts)},
      {"Summaries", "Log file data imported into storages is viewed using this screen."},
      {"Reports",
       "You can generate reports in Microsoft\u00ae Word, Microsoft\u00ae Excel or HTML."},
      {"Templates",
       "Templates enable you to pre-define frequently used reports. You can use these templates "
       "in Reports and Tasks." +
           HomeCountText(" There are <b>%lld</b> templates configured.", counts.templates)},
      {"Aliases",
       "Aliases translate log file information into a more useful form. They can be used to "
       "group information from any of the summaries in Reports." +
           HomeCountText(" There are <b>%lld</b> aliases configured.", counts.aliases)},
      {"Profiles",
       "Profiles are used to categorize the browsing recorded in log files. Hits are assigned to "
       "a particular profile in Reports." +
           HomeCountText(" There are <b>%lld</b> profiles configured.", counts.profiles)},
      {"Tasks",
       "You can configure Tallador to perform certain tasks at a later time. Such tasks include "
       "importing new hits and generating reports." +
           HomeCountText(" There are <b>%lld</b> tasks configured.", counts.tasks)},
  }};
  std::vector<THomeRow> rows;
  for (const THomeRow& row : docks) {
    if (IsEnabledDockName(row.name)) rows.push_back(row);
  }
  // Added without the enabled test, so the result has at least this row and the guide comes last.
  rows.push_back({"Guide",
                  "Helpful information can be found on every screen by selecting the Guide item "
                  "in the locations box."});
  return rows;
}

// The comparison is case-sensitive, and a name that is neither an offered dock nor the guide gives
// -1.
int32_t HomeRowImage(std::string_view name) {
  for (std::size_t i = 0; i < kOfferedDockNames.size(); ++i) {
    if (kOfferedDockNames[i] == name) return static_cast<int32_t>(i);
  }
  return name == kGuideImageName ? static_cast<int32_t>(kOfferedDockNames.size()) : -1;
}

// The search tests the starting row first, so typing a longer prefix can stay on the current row.
// With Storages at 0 and Summaries at 1, "s" from row 1 stays at 1, while "st" runs on to the end
// and wraps to 0. The loop ends once it is back at its start.
bool FindHomeRow(const std::vector<THomeRow>& rows, std::string_view text, int32_t& row) {
  const auto count = static_cast<int32_t>(rows.size());
  if (count == 0) return false;
  const int32_t start = row >= 0 && row < count ? row : 0;
  int32_t at = start;
  do {
    if (HomeNameBegins(rows[static_cast<std::size_t>(at)].name, text)) {
      row = at;
      return true;
    }
    at = (at + 1) % count;
  } while (at != start);
  return false;
}

// The dot itself is kept: "You have no files loaded. <b>..." becomes "You have no files loaded.",
// which also leaves the link markup behind.
std::string HomeLocationDescription(std::string_view description) {
  const std::size_t dot = description.find('.');
  return std::string(dot == std::string_view::npos ? description : description.substr(0, dot + 1));
}

THomeLocationChoice ChooseHomeLocation(const std::vector<THomeRow>& rows, int32_t index,
                                       int32_t item_count) {
  using TKind = THomeLocationChoice::TKind;
  if (index <= 0) return {TKind::Root, {}};
  // Tested before the row lookup, because the guide is also the last row and would otherwise come
  // back as a dock. With 8 rows and 9 items, item 3 is row 2 and item 8 is the guide.
  if (index == item_count - 1) return {TKind::Guide, {}};
  const int32_t row = index - 1;
  if (row >= static_cast<int32_t>(rows.size())) return {TKind::Root, {}};
  return {TKind::Dock, rows[static_cast<std::size_t>(row)].name};
}

// A dock comes back in the table's spelling, so "reports" yields "Reports" and can be compared
// exactly afterwards. An unknown link gives None.
THomeGuideLink ClassifyHomeGuideLink(std::string_view link) {
  using TKind = THomeGuideLink::TKind;
  static constexpr std::array<std::string_view, 6> kDockLinks = {
      "Storages", "Summaries", "Reports", "Templates", "Aliases", "Profiles"};
  for (std::string_view dock : kDockLinks) {
    if (AsciiEqualsIgnoreCase(link, dock)) return {TKind::Dock, std::string(dock)};
  }
  if (AsciiEqualsIgnoreCase(link, "import")) return {TKind::Import, {}};
  if (AsciiEqualsIgnoreCase(link, "options")) return {TKind::Options, {}};
  if (AsciiEqualsIgnoreCase(link, "aboutTallador")) return {TKind::About, {}};
  if (AsciiEqualsIgnoreCase(link, "hideguide")) return {TKind::HideGuide, {}};
  if (AsciiEqualsIgnoreCase(link, "quickStartTutorial")) return {TKind::Tutorial, {}};
  return {};
}
