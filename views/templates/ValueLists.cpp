/*
 * Keeps a list of texts free of duplicates by looking up each incoming text with IndexOf, a linear
 * scan, before storing it. Add and Edit report a clash as a message, while Assign and Paste drop
 * the text. Rows are plain positions, so Delete and Sort change which text a row number stands
 * for.
 */
#include "views/templates/ValueLists.h"

#include <algorithm>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

int32_t TValueList::IndexOf(std::string_view text) const {
  for (int32_t row = 0; row < Count(); ++row) {
    if (StringCompareInsensitive(Value(row), text) == 0) return row;
  }
  return -1;
}

void TValueList::Assign(const TAdvStrings& strings) {
  values_.clear();
  for (int32_t i = 0; i < strings.Count(); ++i) {
    // The lookup runs on the list built so far, so the first spelling wins: "Mask", "mask", "Name"
    // becomes "Mask", "Name".
    if (IndexOf(strings.GetString(i)) < 0) values_.push_back(strings.GetString(i));
  }
}

void TValueList::AssignTo(TAdvStrings& strings) const {
  strings.Clear();
  for (const std::string& value : values_) strings.Add(value);
}

std::string TValueList::Add(std::string_view text) {
  if (IndexOf(text) >= 0) return ValueExistsMessage(text);
  values_.emplace_back(text);
  return {};
}

std::string TValueList::Edit(int32_t row, std::string_view text) {
  if (!ValidRow(row)) return {};
  const int32_t holder = IndexOf(text);
  if (holder >= 0 && holder != row) return ValueExistsMessage(text);
  values_[static_cast<std::size_t>(row)].assign(text);
  return {};
}

bool TValueList::Delete(std::vector<int32_t> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  bool deleted = false;
  // From the highest row down, so that the positions still to go stay valid: for 1 and 3, row 3
  // goes first. Duplicates are removed above because a row given twice would take its neighbour
  // too.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (!ValidRow(*row)) continue;
    values_.erase(values_.begin() + *row);
    deleted = true;
  }
  return deleted;
}

std::string TValueList::CopyText(std::vector<int32_t> rows) const {
  if (rows.empty()) {
    for (int32_t row = 0; row < Count(); ++row) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  std::string text;
  for (int32_t row : rows) {
    if (ValidRow(row)) text += Value(row) + '\n';
  }
  return text;
}

int32_t TValueList::Paste(std::string_view text) {
  int32_t added = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (!line.empty() && IndexOf(line) < 0) {
      values_.emplace_back(line);
      ++added;
    }
    // Steps over one break character. In "a" CR LF "b" the LF is met as an empty line and skipped;
    // after "b" start is size + 1, which ends the loop.
    start = end + 1;
  }
  return added;
}

void TValueList::Sort(int32_t direction) {
  std::stable_sort(values_.begin(), values_.end(), [direction](const auto& a, const auto& b) {
    const int order = StringCompareInsensitive(a, b);
    // Descending swaps the test instead of negating it: equal texts must compare false both ways
    // for std::stable_sort.
    return direction < 0 ? order > 0 : order < 0;
  });
}

std::string ValueExistsMessage(std::string_view text) {
  return Format("'%s' already exists.", {text});
}
