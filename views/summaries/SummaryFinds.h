#pragma once

// The find rules of the summary table and of Resolve Groups, without Qt:
// how a typed find text becomes terms and masks, how a term matches a name,
// the recently used find texts and the caption of the find strip.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/selection/AdvMasks.h"

// The text as the find stores it: trimmed, then ", " and " ," become ","
// and " OR " becomes "," (case-sensitive, every occurrence).
std::string NormalisedFindText(std::string_view typed);

// The masks the table selects by (a selection of the Matched kind): the
// stored text split at ","; a term holding neither "*" nor "?" becomes
// "*term*", others stay as written. Empty terms are dropped, so that "a,,b"
// does not turn into a mask that matches every row. No text, no masks.
std::vector<std::string> FindMasks(std::string_view find_text);

// Matches names against the terms of one find: a term holding "*" or "?"
// by wildcard mask (case ignored), any other as a case-sensitive substring.
// No terms match every name. An invalid mask raises when constructed.
class TFindMatcher {
 public:
  explicit TFindMatcher(std::string_view find_text);
  ~TFindMatcher();
  TFindMatcher(const TFindMatcher&) = delete;
  TFindMatcher& operator=(const TFindMatcher&) = delete;

  bool Matches(std::string_view text) const;
  bool HasTerms() const { return !substrings_.empty() || !masks_.empty(); }

 private:
  std::vector<std::string> substrings_;
  std::vector<TRef<TAdvMask>> masks_;
};

// The recently used find texts, most recent first: `text` goes to the top,
// moved there when already present (compared exactly). Nothing for an empty
// text. The settings cut the list when they are written.
void PutFindOnTop(std::vector<std::string>& history, std::string_view text);

// What the find strip reports.
struct TFindStripState {
  bool shown = false;        // the find bar is shown
  bool active = false;       // a find is stored and the table selects by it
  bool has_view = false;
  std::string text;          // as typed in the combo box
  int64_t rows_shown = 0;
  int64_t rows_hidden = 0;   // the rows the find left out
  std::string plural_name;   // the view's items, e.g. "Users"
};
// "Find", or while a find is active on a view: "Find '%s' matched %s of %s
// %s." when it hid rows, else "Find '%s' matched all %s.". The text is
// shown as typed; counts without decimals; the plural lower-cased.
std::string FindStripCaption(const TFindStripState& state);
