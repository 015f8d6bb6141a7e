#pragma once

// Prints summary trees as indented text, so that a test compares a whole
// result in one assertion. A collection prints its caption and own hits,
// then its items sorted by name (ignoring case), one level deeper; a total
// adds its sums; a list prints its members in order. Iteration order of the
// hashes never shows.
//
//   TestSites hits=0
//     a.com hits=2 in=300 out=20 time=5
//     b.com hits=1 in=300 out=10 time=0

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/support/AdvStrings.h"
#include "model/summaries/SummaryLists.h"
#include "model/summaries/Totals.h"

namespace summary_printer {

inline void PrintItem(const TSummary& item, int depth, std::string& out);

inline void PrintLine(const TSummary& item, const std::string& caption, int depth,
                      std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += caption + " hits=" + std::to_string(item.Hits());
  if (const auto* total = AdvCast<const TTotal>(&item)) {
    out += " in=" + std::to_string(total->Incoming()) +
           " out=" + std::to_string(total->Outgoing()) +
           " time=" + std::to_string(total->DownloadTime());
  }
  out += '\n';
}

inline void PrintCollection(TSummaries& collection, int depth, std::string& out) {
  PrintLine(collection, collection.GetCaption(), depth, out);
  std::vector<TSummary*> items;
  collection.First();
  while (collection.More()) items.push_back(collection.Next());
  std::sort(items.begin(), items.end(), [](const TSummary* a, const TSummary* b) {
    return StringCompareInsensitive(a->Name(), b->Name()) < 0;
  });
  for (const TSummary* item : items) PrintItem(*item, depth + 1, out);
}

inline void PrintItem(const TSummary& item, int depth, std::string& out) {
  if (auto* collection = AdvCast<TSummaries>(const_cast<TSummary*>(&item))) {
    PrintCollection(*collection, depth, out);
  } else {
    PrintLine(item, std::string(item.Name()), depth, out);
  }
}

}  // namespace summary_printer

// The tree under `summary` (an item or a collection).
inline std::string PrintSummary(const TSummary& summary, int depth = 0) {
  std::string out;
  summary_printer::PrintItem(summary, depth, out);
  return out;
}

// Every member of `list`, in list order. A member may print more of itself
// through `print_member` (levels print their collections).
template <class PrintMember>
std::string PrintSummaryList(const TSummaryList& list, PrintMember&& print_member) {
  std::string out;
  for (int32_t i = 0; i < list.Count(); ++i) out += print_member(*list.Member(i));
  return out;
}
inline std::string PrintSummaryList(const TSummaryList& list) {
  return PrintSummaryList(list, [](const TSummary& member) { return PrintSummary(member); });
}
