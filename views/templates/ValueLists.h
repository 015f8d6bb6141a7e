#pragma once

// The list of texts the value editor (TfmeEdit) edits: each text once,
// compared ignoring case, in the order added until sorted. Adding and
// editing refuse a text another row holds with "'%s' already exists.";
// pasting skips such texts silently. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TAdvStrings;

class TValueList {
 public:
  int32_t Count() const { return static_cast<int32_t>(values_.size()); }
  const std::string& Value(int32_t row) const { return values_[static_cast<std::size_t>(row)]; }
  bool ValidRow(int32_t row) const { return row >= 0 && row < Count(); }
  // The row holding the text (case ignored); -1 when none.
  int32_t IndexOf(std::string_view text) const;

  void Assign(const TAdvStrings& strings);
  void AssignTo(TAdvStrings& strings) const;

  // Adds the text; a text present answers the refusal message and adds
  // nothing, else "".
  std::string Add(std::string_view text);
  // Replaces the row's text; a text another row holds answers the refusal
  // and changes nothing (a change of case only is accepted), else "".
  std::string Edit(int32_t row, std::string_view text);
  // Deletes the rows (in any order, invalid ones ignored); false when none
  // was valid.
  bool Delete(std::vector<int32_t> rows);
  // The texts of the rows in ascending row order, or of every row when
  // none is given, each followed by a line feed.
  std::string CopyText(std::vector<int32_t> rows) const;
  // Adds each non-empty line of the text (lines end at CR or LF; the last
  // needs no break); texts present are skipped. Answers how many were added.
  int32_t Paste(std::string_view text);
  // Sorted ignoring case; `direction` -1 descending.
  void Sort(int32_t direction);

 private:
  std::vector<std::string> values_;
};

// "'%s' already exists."
std::string ValueExistsMessage(std::string_view text);
