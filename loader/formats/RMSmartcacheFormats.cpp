/*
 * Reads a blank-separated proxy line by column number and turns the columns into hit fields.
 * ParseLine resets the state kept per line before the base parses; GetStatus then leaves the
 * status code for GetStatusCode to read.
 */
#include "loader/formats/RMSmartcacheFormats.h"

#include <charconv>

#include "loader/LoaderSupport.h"
#include "model/loaders/DateTimeSupport.h"

using A = TIndexAttribute;

TRMSmartcacheFormat::TRMSmartcacheFormat() {
  SetSeparator(" ");
  SetIndex(A::Time, 3);
  SetIndex(A::UserIP, 6);
  SetIndex(A::Status, 7);
  SetIndex(A::UserPort, 8);
  SetIndex(A::HTTPMethod, 9);
  SetIndex(A::Resource, 10);
  SetIndex(A::User, 11);
  SetIndex(A::SiteIP, 12);
}

bool TRMSmartcacheFormat::ParseLine(std::string_view line, THit& hit) {
  status_code_ = "0";
  date_text_.clear();
  return inherited::ParseLine(line, hit);
}

TDateTime TRMSmartcacheFormat::GetDate() {
  char month[4];
  // std::to_chars writes no terminating zero, so the length comes from its end pointer. "Jun 05"
  // of 2026 becomes "05/6/2026".
  const char* end = std::to_chars(month, month + sizeof month, MonthNameToNumber(Field(1))).ptr;
  date_text_.assign(Field(2)).append("/");
  date_text_.append(month, static_cast<std::size_t>(end - month)).append("/").append(Field(4));
  return TextToDateTime(date_text_);
}

int TRMSmartcacheFormat::GetStatus() {
  const std::string_view status = GetField(A::Status);
  const std::size_t slash = status.find('/');
  // "TCP_MISS/200" gives "200"; a column without a slash gives an empty code, replacing the "0"
  // set by ParseLine.
  status_code_ = slash == std::string_view::npos ? std::string_view() : status.substr(slash + 1);
  return StatusFromCode(status_code_);
}

std::string_view TRMSmartcacheFormat::GetUser() {
  const std::string_view user = GetField(A::User);
  return EqualsText(user, "-") ? GetField(A::UserIP) : user;
}

uint32_t TRMSmartcacheFormat::GetSiteIP() {
  return ParseIP(CutAfterChar(GetField(A::SiteIP), '/'));
}

int TRMSmartcacheFormat::GetStatusCode() { return ParseIntDef(status_code_, 0); }
