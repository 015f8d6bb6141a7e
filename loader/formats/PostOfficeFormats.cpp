#include "loader/formats/PostOfficeFormats.h"

#include <cstddef>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

constexpr std::string_view kPostOfficeDateLayout = "yyyy/mm/dd-hh:nn:ss";

const TCharSet& PostOfficeAngles() {
  static const TCharSet kAngles("<>");
  return kAngles;
}

const TCharSet& PostOfficeRecipientTrim() {
  static const TCharSet kTrim(",<>");
  return kTrim;
}

}  // namespace

TPostOfficeFormat::TPostOfficeFormat() {
  SetSeparator(":");
  // An empty sender or recipient field keeps its place.
  SetKeepEmpty(true);
  GetUnspecified(unspecified_);
}

bool TPostOfficeFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (pending_.Next(hit, bytes)) return true;
  const bool given = inherited::ReadHitCounted(hit, bytes);
  if (given && pending_.HasPending()) pending_.HoldAfterFirst(hit, bytes);
  return given;
}

bool TPostOfficeFormat::More() { return pending_.HasPending() || inherited::More(); }

void TPostOfficeFormat::RebuildDate(std::string_view stamp) {
  // The stamp up to its zone: "+hhmm", or "-hhmm" west of Greenwich.
  std::size_t zone = stamp.find('+');
  if (zone == std::string_view::npos) zone = stamp.find('-');
  const std::string_view digits = stamp.substr(0, zone);
  date_text_.clear();
  if (digits.size() < 14) return;
  date_text_.append(digits.substr(0, 4)).append("/");
  date_text_.append(digits.substr(4, 2)).append("/");
  date_text_.append(digits.substr(6, 2)).append("-");
  date_text_.append(digits.substr(8, 2)).append(":");
  date_text_.append(digits.substr(10, 2)).append(":");
  date_text_.append(digits.substr(12));
}

bool TPostOfficeFormat::ParseLine(std::string_view line, THit& hit) {
  pending_.Clear();
  Split(line);
  hit.Clear();
  if (FieldCount() != 9 || !EqualsText(Field(1), "SMTP-Accept")) return false;
  const std::string_view stamp = Field(0);
  // A stamp holding a blank, a "-" and a "," is a date written for people,
  // not the server's own.
  if (ContainsChar(stamp, ' ') && ContainsChar(stamp, '-') && ContainsChar(stamp, ',')) {
    return false;
  }
  RebuildDate(stamp);
  hit.SetDateTime(StrToDateTimeAs(date_text_, kPostOfficeDateLayout));
  hit.SetProtocol(kProtocolSMTP);
  const std::string_view sender = TrimChars(Field(7), PostOfficeAngles());
  hit.SetSource(sender.empty() ? std::string_view(unspecified_) : sender);
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(5), 0)));
  // The last recipient is this line's hit; the others wait, from the end
  // of the list back.
  std::string_view list = Field(8);
  std::string_view last;
  while (!list.empty()) {
    const std::size_t cut = list.rfind(',');
    const std::string_view part = cut == std::string_view::npos ? list : list.substr(cut + 1);
    list = cut == std::string_view::npos ? std::string_view() : list.substr(0, cut);
    const std::string_view recipient = TrimChars(part, PostOfficeRecipientTrim());
    if (recipient.empty()) continue;
    if (last.empty()) {
      last = recipient;
    } else {
      pending_.Add(recipient);
    }
  }
  hit.SetDestination(last.empty() ? std::string_view(unspecified_) : last);
  return true;
}
