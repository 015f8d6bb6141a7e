/*
 * Turns quoted, comma-separated call lines into hits. The base format fills the hit from the
 * mapped columns, then ParseLine adds what the map cannot express: a duration from two date-time
 * pairs, and caller and called party each joined with their number. Header and version lines are
 * turned away before the base sees them.
 */
#include "loader/formats/SWYXWareFormats.h"

#include <cmath>
#include <limits>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr double kSWYXMillisecondsPerDay = 24.0 * 60 * 60 * 1000;

// "name <number>" into `out`.
void SWYXNameAndNumber(std::string_view name, std::string_view number, std::string& out) {
  out.assign(name);
  out += " <";
  out.append(number);
  out += '>';
}

// The line names the "CallId" column in double quotes. Searched from the
// "C", not the quote: every field of a call line starts with a quote.
bool SWYXIsColumnHeader(std::string_view line) {
  constexpr std::string_view kName = "CallId\"";
  // The search starts at 1 so that at - 1 stays inside the line; a match at position 0 could have
  // no quote before it anyway.
  for (std::size_t at = line.find(kName, 1); at != std::string_view::npos;
       at = line.find(kName, at + 1)) {
    if (line[at - 1] == '"') return true;
  }
  return false;
}

}  // namespace

TSWYXWareFormat::TSWYXWareFormat() {
  SetSeparator(",");
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  SetIndex(A::Date, 7);
  SetIndex(A::Time, 8);
  SetIndex(A::User, 2);
  SetIndex(A::Site, 4);
}

void TSWYXWareFormat::Split(std::string_view line) {
  // An empty separator has no first character to read, so NUL stands in for it.
  const char separator = Separator().empty() ? '\0' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), true));
}

bool TSWYXWareFormat::ParseLine(std::string_view line, THit& hit) {
  if (StringContains(line, "Version:") || SWYXIsColumnHeader(line)) return false;
  if (!inherited::ParseLine(line, hit)) return false;
  // The end is read after the base has accepted the line, because the duration counts from the
  // start time the base put into the hit.
  const TDateTime end = DateTimeOf(Field(15), Field(16));
  const double milliseconds = std::round((end - hit.DateTime()) * kSWYXMillisecondsPerDay);
  // Limited before the cast, as a double outside uint32_t's range must not be converted: 2 seconds
  // give 2000, an end before the start 0, and more than about 49.7 days the largest value.
  hit.SetDuration(milliseconds <= 0 ? 0
                  : milliseconds >= std::numeric_limits<uint32_t>::max()
                      ? std::numeric_limits<uint32_t>::max()
                      : static_cast<uint32_t>(milliseconds));
  SWYXNameAndNumber(GetField(TIndexAttribute::User), Field(1), user_);
  hit.SetSource(user_);
  SWYXNameAndNumber(GetField(TIndexAttribute::Site), Field(3), site_);
  hit.SetDestination(site_);
  hit.SetProtocol(kProtocolSMTP);
  return true;
}
