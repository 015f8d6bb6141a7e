#include "views/import/InputDialogTexts.h"

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/DateTimeFormats.h"

std::string InputDateText(double when, std::string_view otherwise) {
  if (!(when > 0)) return std::string(otherwise);
  return FormatDateTime("dddd, d mmmm yyyy, hh:nn:ss", when);
}

std::string InputIssuesText(int64_t issues) {
  if (issues <= 0) return "No issues have been found.";
  return Format("%d log file %s %s found.",
                {issues, StringPlural("issue", issues), issues < 2 ? "was" : "were"});
}

std::string ContainsText(int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + StringPlural(noun, count);
}

std::string SqlServerCaption(std::string_view layer_name) {
  return std::string(layer_name) + " Properties";
}

std::string SqlListingStatus(std::string_view server, int32_t timeout) {
  std::string text = "Listing the databases of '" + std::string(server) + "'";
  if (timeout > 0) {
    text += " (waiting up to " + std::to_string(timeout) + (timeout == 1 ? " second)" : " seconds)");
  }
  return text + " ...";
}

int32_t TimeoutFromText(std::string_view text, int32_t fallback) {
  return StringToIntegerDefault(text, fallback);
}
