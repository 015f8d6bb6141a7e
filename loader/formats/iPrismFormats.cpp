/*
 * Maps the columns of tab-separated filter logs to hit attributes and overrides the few readings
 * that need converting. The monitor layout is the base of two variants, whose constructors run
 * after its own and change only the mapping. The syslog v4 format cuts the line down to its record
 * before splitting, so its column numbers count from the tag, and it turns away the log's own
 * lines before the inherited parse.
 */
#include "loader/formats/iPrismFormats.h"

#include <cmath>

#include "loader/LoaderSupport.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

constexpr std::string_view kIPrismUnspecified = "<Unspecified>";

}  // namespace

// --- Monitor logs ---------------------------------------------------------------

TiPrismMonitorFormat::TiPrismMonitorFormat() {
  SetSeparator("\t");
  // Empty fields have to keep their place: if an empty column 3 were dropped, the client address
  // would move from 4 to 3.
  SetKeepEmpty(true);
  SetIndex(A::Date, 0);
  SetIndex(A::User, 2);
  SetIndex(A::UserIP, 4);
  SetIndex(A::Profile, 5);
  SetIndex(A::Resource, 8);
}

TDateTime TiPrismMonitorFormat::GetDateTime() {
  const std::string_view stamp = GetField(A::Date);
  const TDateTime date = ParseDate(CutAtChar(stamp, ' '));
  const TDateTime time = ParseTime(CutAfterChar(stamp, ' '));
  // The day comes from one parse and the fraction from the other: 45000.0 and 0.5 give 45000.5.
  // Truncating both keeps a day number in the parsed time from being added to the date.
  return std::trunc(date) + (time - std::trunc(time));
}

int TiPrismMonitorFormat::GetProtocol() { return kProtocolHTTP; }

std::string_view TiPrismMonitorFormat::GetUser() {
  const std::string_view user = GetField(A::User);
  return user == "-" ? kIPrismUnspecified : user;
}

TiPrismRTFormat::TiPrismRTFormat() {
  // The inherited URL column is unmapped because column 8 holds the byte count here.
  SetIndex(A::Resource, -1);
  SetIndex(A::Duration, 7);
  SetIndex(A::SourceSize, 8);
}

uint32_t TiPrismRTFormat::GetDuration() {
  // A field of "12" gives 12000; text that is no number gives 0.
  return static_cast<uint32_t>(ParseIntDef(GetField(A::Duration), 0)) * 1000u;
}

TiPrismMonitor42Format::TiPrismMonitor42Format() {
  // All five inherited columns are set anew. The protocol in front moves the date, user, address
  // and category on by one, and the URL goes from 8 to 11.
  SetIndex(A::Protocol, 0);
  SetIndex(A::Date, 1);
  SetIndex(A::User, 3);
  SetIndex(A::UserIP, 5);
  SetIndex(A::Profile, 6);
  SetIndex(A::SourceSize, 9);
  SetIndex(A::DestinationSize, 10);
  SetIndex(A::Resource, 11);
}

// --- Syslog v4 --------------------------------------------------------------------

TiPrismSyslog4Format::TiPrismSyslog4Format() {
  SetSeparator("\t");
  SetEmptyValue("-");
  SetKeepEmpty(true);
  SetIndex(A::Protocol, 1);
  SetIndex(A::Date, 2);
  SetIndex(A::UserIP, 4);
  SetIndex(A::Status, 5);
  SetIndex(A::User, 6);
  SetIndex(A::SourceSize, 7);
  SetIndex(A::Resource, 8);
  SetIndex(A::Profile, 9);
  SetIndex(A::Duration, 10);
  SetIndex(A::HTTPMethod, 11);
  SetIndex(A::StatusCode, 12);
}

bool TiPrismSyslog4Format::Recognise(std::string_view head) {
  return WordContains(head, "iprism: ");
}

void TiPrismSyslog4Format::Split(std::string_view line) {
  constexpr std::string_view kTag = "iprism: ";
  if (const std::size_t tag = line.find(kTag); tag != std::string_view::npos) {
    // With the tag at 20, 28 characters go: the 20 before it and its own 8.
    line.remove_prefix(tag + kTag.size());
  }
  SetFieldCount(SplitFields(line, '\t', GetFields(), true));
}

bool TiPrismSyslog4Format::ParseLine(std::string_view line, THit& hit) {
  // The "=" counts only at the start of the line, while the two words are looked for anywhere in
  // it.
  if (WordContains(line, "File: ") || line.starts_with('=') || WordContains(line, "goodbye")) {
    return false;
  }
  if (!inherited::ParseLine(line, hit)) return false;
  // This follows the inherited parse so that it has the last word on the source.
  if (GetField(A::User) == "-") hit.SetSource(GetField(A::UserIP));
  return true;
}

TDateTime TiPrismSyslog4Format::GetDateTime() {
  return AdjustDateTime(UnixTimeToDateTime(GetField(A::Date)));
}
