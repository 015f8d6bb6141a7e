/*
 * Builds the list of names that an alias leaves unassigned. The constructor copies the alias and
 * its parent and opens a matcher for each; Build then pulls names from the source, summary by
 * summary, and passes them to Consider, which maps them through the parent and keeps those the
 * alias does not take. The candidates are sorted, freed of duplicates and filtered at the end.
 * SetProgress has to be called before Build, which takes its total from the size callback.
 */
#include "views/aliases/UnassignedBuilders.h"

#include <algorithm>
#include <utility>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "views/aliases/AliasesDockRules.h"

namespace {

constexpr int32_t kUnassignedPollEvery = 100;

bool IsDomainLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool AliasAppliesToSummary(const TGroupAliases& alias, std::string_view summary) {
  return alias.Drilldowns().IndexOf(summary) >= 0;
}

// Open comes last, once the access has both the catalogue and the alias it works on.
TRef<TGroupAccess> OpenUnassignedAccess(TGroupAliases& alias, TCatalogue& catalogue) {
  TRef<TGroupAccess> access = MakeRef<TGroupAccess>();
  access->SetCatalogue(&catalogue);
  access->SetFile(&alias);
  access->Open();
  return access;
}

}  // namespace

std::string TopLevelDomainOf(std::string_view host) {
  const std::size_t dot = host.rfind('.');
  const std::string_view tail = dot == std::string_view::npos ? host : host.substr(dot + 1);
  std::size_t end = tail.size();
  while (end > 0 && !IsDomainLetter(tail[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && IsDomainLetter(tail[start - 1])) --start;
  return std::string(tail.substr(start, end - start));
}

TUnassignedBuilder::TUnassignedBuilder(const TGroupAliases& alias, const TCatalogue& catalogue)
    : alias_(MakeRef<TGroupAliases>()), catalogue_(MakeRef<TCatalogue>()) {
  alias_->Assign(&alias);
  if (!alias.Relation().empty()) {
    // When the relation finds no alias, parent_ and parent_access_ stay null and Consider tests
    // the names unmapped.
    if (auto* parent = AdvCast<TGroupAliases>(catalogue.FindGroup(alias.Relation()))) {
      parent_ = MakeRef<TGroupAliases>();
      parent_->Assign(parent);
      parent_access_ = OpenUnassignedAccess(*parent_, *catalogue_);
    }
  }
  access_ = OpenUnassignedAccess(*alias_, *catalogue_);
}

// Closes the matchers while the alias copies they were opened on still exist, since members are
// destroyed only after this body.
TUnassignedBuilder::~TUnassignedBuilder() {
  if (parent_access_) parent_access_->Close();
  if (access_) access_->Close();
}

void TUnassignedBuilder::SetProgress(TUnassignedSourceSize size, TUnassignedProgress progress) {
  size_ = std::move(size);
  progress_ = std::move(progress);
}

void TUnassignedBuilder::Report(int64_t done) const {
  // The total is only what the size callback foretold, so a source may hand over more: 250 names
  // read against a total of 200 are told as 200 of 200. Without a size callback the total is 0.
  if (progress_) progress_(std::min(done, total_), total_);
}

int32_t TUnassignedBuilder::MaskCount() const { return access_->Masks().GetCount(); }

std::vector<std::string> TUnassignedBuilder::SummariesToRead(bool from_analysis) const {
  const bool mails =
      AliasAppliesToSummary(*alias_, "Emails") || AliasAppliesToSummary(*alias_, "Internet Users");
  std::vector<std::string> summaries;
  const TStringSet& names = alias_->Drilldowns();
  for (int32_t i = 0; i < names.Count(); ++i) {
    const std::string& name = names.GetString(i);
    // For an alias on "Emails", "Senders" and "Users", an analysis is read for "Emails" and
    // "Users" only, while the storages are read for all three.
    if (from_analysis && mails &&
        (AsciiEqualsIgnoreCase(name, "Recipients") || AsciiEqualsIgnoreCase(name, "Senders"))) {
      continue;
    }
    summaries.push_back(name);
  }
  return summaries;
}

void TUnassignedBuilder::Consider(std::string_view name, bool through_parent,
                                  std::vector<std::string>& candidates) {
  std::string_view text = name;
  if (through_parent && parent_access_) {
    parent_access_->Map(name, true, mapped_);
    // The view points into mapped_, which the next mapping overwrites, so the candidate is stored
    // below as a string of its own. This shared buffer is also why two calls must not run at the
    // same time.
    text = mapped_;
  }
  if (IsUnassignedName(*access_, *alias_, text)) candidates.emplace_back(text);
}

TUnassignedList TUnassignedBuilder::Build(const TUnassignedSource& source, bool from_analysis,
                                          std::string_view filter,
                                          const std::function<void(const std::string&)>& status,
                                          const std::atomic<bool>& stop) {
  TUnassignedList result;
  std::vector<std::string> candidates;
  const std::vector<std::string> summaries = SummariesToRead(from_analysis);
  total_ = 0;
  if (size_) {
    for (const std::string& summary : summaries) total_ += std::max<int64_t>(0, size_(summary));
  }
  int64_t done = 0;
  Report(done);
  for (const std::string& summary : summaries) {
    if (status) status("Building from " + summary + "...");
    const bool suffixes = !from_analysis && AsciiEqualsIgnoreCase(summary, "Domain Suffixes");
    int32_t read = 0;
    source(summary, [&](std::string_view name) {
      // The counter starts anew for each summary, so the stop flag is read at its 1st, 101st and
      // 201st name, and even a short summary is polled once.
      if (read++ % kUnassignedPollEvery == 0) {
        if (stop.load()) {
          result.cancelled = true;
          return false;
        }
        Report(done);
      }
      // Counts each name read, including those that yield no domain or are already taken, because
      // the total counts names and not candidates.
      ++done;
      if (!suffixes) {
        Consider(name, true, candidates);
      } else if (const std::string domain = TopLevelDomainOf(name); !domain.empty()) {
        Consider(domain, true, candidates);
      }
      return true;
    });
    // The second test catches a stop raised after the summary's last poll, or during a summary
    // that handed over no names. The partial candidates are dropped.
    if (result.cancelled || stop.load()) {
      result.cancelled = true;
      return result;
    }
    Report(done);
  }
  if (parent_) {
    // The parent's group names and its Unknown name are tested without mapping, as they are the
    // parent's own names. They can therefore be listed even if no name read belongs to them.
    for (int32_t g = 0; g < parent_->GetCount(); ++g)
      Consider(parent_->GetAlias(g)->Name(), false, candidates);
    if (!parent_->Unknown().empty()) Consider(parent_->Unknown(), false, candidates);
  }
  // The first of names equal but for case stays.
  const auto before = [](const std::string& a, const std::string& b) {
    return StringCompareInsensitive(a, b) < 0;
  };
  // unique compares neighbours only, so the sort must come first, and it must be stable for the
  // first spelling found to survive: "news", "Art", "News" sorts to "Art", "news", "News" and
  // leaves "Art", "news".
  std::stable_sort(candidates.begin(), candidates.end(), before);
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const std::string& a, const std::string& b) {
                                 return AsciiEqualsIgnoreCase(a, b);
                               }),
                   candidates.end());
  const TUnassignedFilter terms(filter);
  for (std::string& candidate : candidates) {
    if (terms.Takes(candidate)) result.names.push_back(std::move(candidate));
  }
  return result;
}

TUnassignedDictionary UnassignedDictionaryOf(std::string_view summary) {
  struct TUnassignedDictionaryRow {
    std::string_view summary;
    TUnassignedDictionary dictionary;
  };
  static constexpr TUnassignedDictionaryRow kRows[] = {
      {"Extensions", TUnassignedDictionary::Extensions},
      {"Users", TUnassignedDictionary::Sources},
      {"Sites", TUnassignedDictionary::Destinations},
      {"Domain Suffixes", TUnassignedDictionary::Destinations},
      {"Browsers", TUnassignedDictionary::Agents},
      {"User Addresses", TUnassignedDictionary::SourceIPs},
      {"Site Addresses", TUnassignedDictionary::DestinationIPs}};
  // Names are compared without case, and a summary that is not in the table, such as "Emails",
  // gives None.
  for (const TUnassignedDictionaryRow& row : kRows) {
    if (AsciiEqualsIgnoreCase(row.summary, summary)) return row.dictionary;
  }
  return TUnassignedDictionary::None;
}
