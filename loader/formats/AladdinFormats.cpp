#include "loader/formats/AladdinFormats.h"

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

TAladdinFormat::TAladdinFormat() {
  SetSeparator("|");
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 0);
  SetIndex(A::Protocol, 1);
  SetIndex(A::Status, 2);
  SetIndex(A::Resource, 3);
  SetIndex(A::User, 4);
  SetIndex(A::Site, 5);
}

bool TAladdinFormat::IsColumnLine(std::string_view line) {
  // The column line names its date column; a data line has a date there,
  // which holds digits. "Date" elsewhere in a line (a URL, a status) is
  // data.
  const std::string_view first = CutAtChar(line, '|');
  if (!StringContains(first, "Date")) return false;
  for (const char c : first) {
    if (c >= '0' && c <= '9') return false;
  }
  return true;
}

bool TAladdinFormat::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  return line.starts_with('|') || IsColumnLine(line);
}

bool TAladdinFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.starts_with('|') || IsColumnLine(line)) return false;
  return inherited::ParseLine(line, hit);
}

TDateTime TAladdinFormat::GetDateTime() {
  // One pass from the left: each pair of blanks becomes one.
  const std::string_view stamp = GetField(TIndexAttribute::Date);
  date_text_.clear();
  for (std::size_t at = 0; at < stamp.size(); ++at) {
    date_text_.push_back(stamp[at]);
    if (stamp[at] == ' ' && at + 1 < stamp.size() && stamp[at + 1] == ' ') ++at;
  }
  return DateToDateTime(date_text_);
}

int TAladdinFormat::GetStatus() {
  const std::string_view status = GetField(TIndexAttribute::Status);
  if (StringContains(status, "blocked") || StringContains(status, "rejected")) {
    return kStatusBlocked;
  }
  return inherited::GetStatus();
}
