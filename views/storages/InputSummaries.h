#pragma once

// What the inputs summary offers after an import, Qt-free: "Issues" when the
// import found any, and "Continue" when an input was stopped by the issue
// limit before it was read to its end.

#include <cstdint>

class TInputs;

// The answers of the inputs summary.
enum class TSummaryAnswer : int32_t {
  Review = 1,          // show the issues
  Close = 2,           // nothing more
  Continue = 4,        // continue the stopped import
  ContinueIgnore = 5,  // continue and ignore further issues
};

struct TSummaryOffer {
  bool review = false;     // "Issues" shown
  bool resume = false;     // "Continue" and "Ignore future issues" shown
  int32_t smallest = 100;  // the least read percentage of a stopped input
};

// An input counts as stopped when its issues reach `limit` (every input
// when `limit` is 0 or below); "Continue" shows when one of them was read
// less than 100 % (rounded to whole percents).
// No inputs offer no "Continue".
TSummaryOffer SummaryOfferFor(const TInputs* inputs, int64_t issue_total, int32_t limit);

