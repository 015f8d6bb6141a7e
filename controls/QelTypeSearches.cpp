/*
 * Builds the search text from typed characters, timed by KeyDone, which the caller must call after
 * a key because Type and Restart do not.
 */
#include "controls/QelTypeSearches.h"

#include <chrono>

namespace {

int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TQelTypeSearch::TQelTypeSearch(TTicks ticks)
    : ticks_(ticks ? std::move(ticks) : TTicks(SteadyMilliseconds)) {}

const std::string& TQelTypeSearch::Type(std::string_view character) {
  // Until the first KeyDone there is no time to compare with; a pause of exactly 1000 still
  // continues the text.
  if (!typed_ || ticks_() - last_key_ > kWindowMilliseconds) text_.clear();
  text_.append(character);
  return text_;
}

const std::string& TQelTypeSearch::Restart(std::string_view character) {
  text_.assign(character);
  return text_;
}

void TQelTypeSearch::KeyDone() {
  last_key_ = ticks_();
  typed_ = true;
}
