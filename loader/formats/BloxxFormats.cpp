/*
 * Reads a web filter's column log and its syslog form. The column format leaves line parsing to
 * its base and supplies the column names and the unquoted user and category. The syslog format
 * splits twice, first at tabs and then the fourth part at blanks. Its Split resets and fills the
 * stored date, which IsValid and ParseLine read, so it must run before them.
 */
#include "loader/formats/BloxxFormats.h"

#include <array>
#include <span>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

std::string_view BloxxUnquoted(std::string_view text) {
  static const TCharSet kBloxxQuotes("\"");
  return TrimChars(text, kBloxxQuotes);
}

}  // namespace

// --- Bloxx Proxy (W3C) --------------------------------------------------------------

TBloxxProxyFormat::TBloxxProxyFormat() {
  SetSeparator(" ");
  // An empty column keeps its place, so the columns after it stay under their header names.
  SetKeepEmpty(true);
}

std::string_view TBloxxProxyFormat::GetUser() { return BloxxUnquoted(inherited::GetUser()); }

std::string_view TBloxxProxyFormat::GetProfile() { return BloxxUnquoted(inherited::GetProfile()); }

void TBloxxProxyFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date",       "time", "x-user", "", "", "",           "", "", "cs-uri", "", "bytes", "",
           "time-taken", "",     "cached", "", "", "x-category", "", "", "",       ""};
}

// --- Bloxx Proxy (Syslog) -----------------------------------------------------------

bool TBloxxProxySyslogFormat::Recognise(std::string_view head) {
  return StringContains(head, "Bloxx:");
}

void TBloxxProxySyslogFormat::Split(std::string_view line) {
  // Slots 0 to 12 reach the highest index ParseLine reads, so a short line does not pick up text
  // from the line before.
  for (int field = 0; field < kResetFields; ++field) SetField(field, {});
  SetFieldCount(0);
  date_time_ = 0;
  date_text_ = {};
  // The spare fifth slot lets a line with too many tabs count as 5 and be refused, not pass as 4.
  std::array<std::string_view, kParts + 1> parts{};
  if (SplitFields(line, '\t', parts, true) != kParts) return;
  const std::string_view stamp = parts[0];
  date_text_ = stamp;
  const std::size_t blank = stamp.find(' ');
  date_time_ = blank == std::string_view::npos
                   ? DateToDateTime(stamp)
                   : DateTimeOf(stamp.substr(0, blank), stamp.substr(blank + 1));
  SetFieldCount(SplitQuotedFields(parts[3], ' ', GetFields(), true));
  // Closing the gap restores the numbering: in "Bloxx: 1 2  - 4 5 ann" the double blank makes an
  // empty field 3 and puts the user at 7; afterwards it is at 6.
  if (FieldCount() > 3 && Field(3).empty()) {
    std::span<std::string_view> fields = GetFields();
    for (int field = 3; field + 1 < FieldCount(); ++field) fields[field] = fields[field + 1];
    SetFieldCount(FieldCount() - 1);
  }
}

bool TBloxxProxySyslogFormat::IsValid() {
  return date_time_ != 0 && EqualsText(Field(0), "Bloxx:");
}

bool TBloxxProxySyslogFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  if (!IsValid()) return false;
  hit.Clear();
  hit.SetDateTime(date_time_);
  RequireDate(hit);
  hit.SetSource(Field(6));
  const std::string_view url = Field(8);
  hit.SetProtocol(BeginsWithText(url, "https") ? kProtocolHTTPS : kProtocolHTTP);
  hit.ApplyURL(url);
  hit.SetCategory(FieldCount() >= 10 ? Field(9) : std::string_view());
  // Failed is the starting value and stays when the action is missing or empty.
  hit.SetStatus(kStatusFailed);
  if (FieldCount() > 10) {
    const std::string_view action = Field(10);
    if (EqualsText(action, "ALLOWED")) {
      hit.SetStatus(kStatusSuccessful);
      hit.SetSourceAddress(ParseIP(Field(11)));
    } else if (EqualsText(action, "BLOCKED")) {
      hit.SetStatus(kStatusBlocked);
      hit.SetSourceAddress(ParseIP(Field(12)));
    } else if (!action.empty()) {
      Fail("Unrecognised action: " + std::string(action));
    }
  }
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  return true;
}
