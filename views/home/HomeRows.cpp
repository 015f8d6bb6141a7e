#include "views/home/HomeRows.h"

#include <array>
#include <cstdio>
#include <regex>

#include "foundation/objects/AsciiCase.h"
#include "foundation/widgets/HTMLLabelLayout.h"
#include "model/selection/Metrics.h"
#include "views/docks/DockRegistries.h"

namespace {

std::string HomeCountText(const char* format, int64_t count) {
  char text[160];
  std::snprintf(text, sizeof text, format, static_cast<long long>(count));
  return text;
}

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
  rows.push_back({"Guide",
                  "Helpful information can be found on every screen by selecting the Guide item "
                  "in the locations box."});
  return rows;
}

int32_t HomeRowImage(std::string_view name) {
  for (std::size_t i = 0; i < kOfferedDockNames.size(); ++i) {
    if (kOfferedDockNames[i] == name) return static_cast<int32_t>(i);
  }
  return name == kGuideImageName ? static_cast<int32_t>(kOfferedDockNames.size()) : -1;
}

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

std::string HomeLocationDescription(std::string_view description) {
  const std::size_t dot = description.find('.');
  return std::string(dot == std::string_view::npos ? description : description.substr(0, dot + 1));
}

THomeLocationChoice ChooseHomeLocation(const std::vector<THomeRow>& rows, int32_t index,
                                       int32_t item_count) {
  using TKind = THomeLocationChoice::TKind;
  if (index <= 0) return {TKind::Root, {}};
  if (index == item_count - 1) return {TKind::Guide, {}};
  const int32_t row = index - 1;
  if (row >= static_cast<int32_t>(rows.size())) return {TKind::Root, {}};
  return {TKind::Dock, rows[static_cast<std::size_t>(row)].name};
}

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

namespace {

// The description with its web links kept as links and everything else
// shown as text.
std::string NewsDescriptionMarkup(const std::string& description) {
  static const std::regex kAnchor(R"re(<a\s+href\s*=\s*"(https?://[^"<>]*)"\s*>)re",
                                  std::regex::icase);
  std::string markup;
  bool in_link = false;
  std::size_t at = 0;
  while (at < description.size()) {
    std::smatch match;
    const auto from = description.begin() + static_cast<std::ptrdiff_t>(at);
    if (!in_link && description[at] == '<' &&
        std::regex_search(from, description.end(), match, kAnchor,
                          std::regex_constants::match_continuous)) {
      markup += "<a href=\"" + HTMLLabelEscape(match[1].str()) + "\">";
      in_link = true;
      at += static_cast<std::size_t>(match.length(0));
    } else if (in_link &&
               AsciiEqualsIgnoreCase(std::string_view(description).substr(at, 4), "</a>")) {
      markup += "</a>";
      in_link = false;
      at += 4;
    } else {
      const std::size_t next = description.find('<', at + 1);
      const std::size_t end = next == std::string::npos ? description.size() : next;
      markup += HTMLLabelEscape(std::string_view(description).substr(at, end - at));
      at = end;
    }
  }
  if (in_link) markup += "</a>";
  return markup;
}

}  // namespace

std::string NewsArticleMarkup(const TNewsArticle& article) {
  std::string date = article.PubDate;
  for (std::size_t at = date.find(" 00:00:00"); at != std::string::npos;
       at = date.find(" 00:00:00")) {
    date.erase(at, 9);
  }
  return "<b>" + HTMLLabelEscape(article.Title) + "</b><br><i>" + HTMLLabelEscape(date) +
         "</i><br>" + NewsDescriptionMarkup(article.Description) + "<br> ";
}

std::string NewsLinkAddress(std::string_view link_id) {
  if (!link_id.starts_with("href=") || link_id.size() < 6) return {};
  std::string_view address = link_id.substr(5, link_id.size() - 6);
  while (!address.empty() && (address.front() == ' ' || address.front() == '"')) {
    address.remove_prefix(1);
  }
  while (!address.empty() && (address.back() == ' ' || address.back() == '"')) {
    address.remove_suffix(1);
  }
  const std::size_t scheme = HomeNameBegins(address, "https://")  ? 8
                             : HomeNameBegins(address, "http://") ? 7
                                                                  : 0;
  return scheme > 0 && address.size() > scheme ? std::string(address) : std::string();
}
