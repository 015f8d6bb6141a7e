/*
 * Builds the log line for an unattended question from its text and a readable name for the answer.
 */
#include "app/UnattendedAnswers.h"

#include <iterator>

namespace {

const char* UnattendedAnswerName(TModalResult answer) {
  // The position is the enum's numeric value, so the order must follow TModalResult.
  static constexpr const char* kNames[] = {"none",  "OK",        "Cancel",    "Abort",
                                           "Retry", "Ignore",    "Yes",       "No",
                                           "All",   "No to all", "Yes to all"};
  // A value past the table gives "?" instead of reading beyond it.
  const auto index = static_cast<std::size_t>(answer);
  return index < std::size(kNames) ? kNames[index] : "?";
}

}  // namespace

std::string UnattendedAnswerLine(const std::string& message, TModalResult answer) {
  return "Question: " + message + " Answer: " + UnattendedAnswerName(answer);
}
