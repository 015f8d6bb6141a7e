/*
 * Turns a typed find into comma-separated terms, and those into either selection masks for the
 * table or a matcher for single names. NormalisedFindText gives the stored form that FindMasks and
 * TFindMatcher then split, both dropping empty terms through the same splitter. The history and
 * caption helpers stand apart and work only on what they are passed.
 */
#include "views/summaries/SummaryFinds.h"

#include <algorithm>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"

namespace {

bool FindTermIsMask(std::string_view term) {
  return term.find_first_of("*?") != std::string_view::npos;
}

// The non-empty pieces of `text` between the separators.
std::vector<std::string> SplitFindTerms(std::string_view text, std::string_view separator) {
  // The text shrinks from the front: "a,,b" at "," yields "a", drops the empty piece and ends with
  // "b". The break comes before remove_prefix because npos is no usable offset.
  std::vector<std::string> terms;
  while (!text.empty()) {
    const std::size_t at = text.find(separator);
    const std::string_view term = text.substr(0, at);
    if (!term.empty()) terms.emplace_back(term);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + separator.size());
  }
  return terms;
}

}  // namespace

std::string NormalisedFindText(std::string_view typed) {
  std::string text = StringTrim(typed);
  // The steps run in order: "a , b OR c" becomes "a ,b OR c", then "a,b OR c", then "a,b,c".
  text = StringReplace(text, ", ", ",", true);
  text = StringReplace(text, " ,", ",", true);
  return StringReplace(text, " OR ", ",", true);
}

std::vector<std::string> FindMasks(std::string_view find_text) {
  // Commas are widened to match the two-character separator below. So "ann,b*" splits into "ann"
  // and "b*", and gives the masks "*ann*" and "b*".
  const std::string spaced = StringReplace(find_text, ",", ", ", true);
  std::vector<std::string> masks = SplitFindTerms(spaced, ", ");
  for (std::string& mask : masks) {
    if (!FindTermIsMask(mask)) mask = "*" + mask + "*";
  }
  return masks;
}

TFindMatcher::TFindMatcher(std::string_view find_text) {
  for (std::string& term : SplitFindTerms(find_text, ",")) {
    if (FindTermIsMask(term)) {
      masks_.push_back(TAdvMask::Create(term));
    } else {
      // The loop takes the terms by non-const reference so that they can be moved out of the
      // temporary list.
      substrings_.push_back(std::move(term));
    }
  }
}

TFindMatcher::~TFindMatcher() = default;

bool TFindMatcher::Matches(std::string_view text) const {
  if (!HasTerms()) return true;
  // One matching term is enough. The plain substrings are tried first, and the masks only when
  // none of them occurs.
  for (const std::string& term : substrings_) {
    if (text.find(term) != std::string_view::npos) return true;
  }
  return std::any_of(masks_.begin(), masks_.end(),
                     [text](const TRef<TAdvMask>& mask) { return mask->Matches(text); });
}

void PutFindOnTop(std::vector<std::string>& history, std::string_view text) {
  if (text.empty()) return;
  // The caller's view must not point into the history, because the erase shifts the strings before
  // the text is copied.
  const auto found = std::find(history.begin(), history.end(), text);
  if (found != history.end()) history.erase(found);
  history.insert(history.begin(), std::string(text));
}

std::string FindStripCaption(const TFindStripState& state) {
  if (!state.shown || !state.active || !state.has_view) return "Find";
  const std::string items = StringLower(state.plural_name);
  if (state.rows_hidden <= 0) return "Find '" + state.text + "' matched all " + items + ".";
  const auto shown = static_cast<double>(state.rows_shown);
  // The total is rebuilt from both counts: 3 shown and 7 hidden read as "matched 3 of 10".
  const auto total = static_cast<double>(state.rows_shown + state.rows_hidden);
  return "Find '" + state.text + "' matched " + RealToStringNumber(shown, 0) + " of " +
         RealToStringNumber(total, 0) + " " + items + ".";
}
