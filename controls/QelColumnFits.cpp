#include "controls/QelColumnFits.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

std::vector<int32_t> ShareColumnRoom(const std::vector<TQelColumnNeed>& needs, int32_t room) {
  std::vector<int32_t> widths;
  widths.reserve(needs.size());
  int64_t total_need = 0;
  int64_t total_least = 0;
  for (const TQelColumnNeed& column : needs) {
    total_need += column.need;
    total_least += std::min(column.least, column.need);
  }
  if (total_need <= room) {
    for (const TQelColumnNeed& column : needs) widths.push_back(column.need);
    return widths;
  }
  for (const TQelColumnNeed& column : needs) widths.push_back(std::min(column.least, column.need));
  if (total_least >= room) return widths;

  // The columns in order of what they want beyond their least, the
  // smallest wish first: each takes all it wants while that is no more than
  // an equal share of the room still free.
  std::vector<std::size_t> order(needs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto wish = [&](std::size_t i) { return needs[i].need - widths[i]; };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return wish(a) < wish(b); });
  int64_t free = room - total_least;
  std::size_t next = 0;
  for (; next < order.size(); ++next) {
    const auto left = static_cast<int64_t>(order.size() - next);
    const int32_t wanted = wish(order[next]);
    if (wanted * left > free) break;
    widths[order[next]] += wanted;
    free -= wanted;
  }
  // The rest want more than an equal share: they share the room evenly,
  // the spare pixels going to the leftmost of them.
  std::vector<std::size_t> sharing(order.begin() + static_cast<std::ptrdiff_t>(next), order.end());
  std::sort(sharing.begin(), sharing.end());
  if (sharing.empty()) return widths;
  const auto count = static_cast<int64_t>(sharing.size());
  for (std::size_t k = 0; k < sharing.size(); ++k) {
    const int64_t share = free / count + (static_cast<int64_t>(k) < free % count ? 1 : 0);
    widths[sharing[k]] += static_cast<int32_t>(share);
  }
  return widths;
}
