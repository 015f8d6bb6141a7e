/*
 * Turns two access log layouts into hits. The constructors map attributes to columns, and the
 * overrides step in where a fixed column is not enough: a date and time in one field, a denial
 * told in a column of its own, and a single size that counts as bytes in or out by the request
 * method. In the blank-separated layout a denial's reason varies in length, so method and size are
 * then counted from the line's end.
 */
#include "loader/formats/DansGuardianFormats.h"

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

bool DansGuardianIsRead(std::string_view method) {
  return method == "GET" || method == "HEAD";
}

}  // namespace

// --- DansGuardian -Type 2 ----------------------------------------------------------

TDansGuardian2Format::TDansGuardian2Format() {
  SetSeparator(",");
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::User, 1);
  SetIndex(A::UserIP, 2);
  SetIndex(A::Resource, 3);
  SetIndex(A::Action, 5);
  // Column 5 is mapped twice: GetSizes picks the direction by Action, so remapping HTTPMethod
  // alone leaves the sizes as they were.
  SetIndex(A::HTTPMethod, 5);
  SetIndex(A::SourceSize, 6);
  SetIndex(A::DestinationSize, 6);
}

void TDansGuardian2Format::Split(std::string_view line) {
  // front() of an empty separator would be undefined, so NUL stands in for it.
  const char separator = Separator().empty() ? '\0' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), true));
}

std::string_view TDansGuardian2Format::DateText() { return GetField(TIndexAttribute::Date); }

TDateTime TDansGuardian2Format::GetDateTime() {
  const std::string_view stamp = GetField(TIndexAttribute::Date);
  const std::size_t blank = stamp.find(' ');
  // "2026.1.5 10:00:01" is cut at index 8; a stamp without a blank is read as a date alone.
  if (blank == std::string_view::npos) return DateToDateTime(stamp);
  return DateTimeOf(stamp.substr(0, blank), stamp.substr(blank + 1));
}

int TDansGuardian2Format::GetStatus() {
  // What was done stands in the column after the URL; a denied request is
  // no success.
  if (Field(4).starts_with("*DENIED*")) return kStatusBlocked;
  return inherited::GetStatus();
}

bool TDansGuardian2Format::GetSizes(THit& hit) {
  if (DansGuardianIsRead(GetField(TIndexAttribute::Action))) {
    hit.SetBytesIn(GetSourceSize());
  } else {
    hit.SetBytesOut(GetDestinationSize());
  }
  return true;
}

// --- DansGuardian ------------------------------------------------------------------

TDansGuardianFormat::TDansGuardianFormat() {
  SetSeparator(" ");
  // An allowed line has two blanks after its URL. Were the empty field between them dropped, the
  // method would move from 6 to 5 and the size from 7 to 6.
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::User, 2);
  SetIndex(A::UserIP, 3);
  SetIndex(A::Resource, 4);
  SetIndex(A::HTTPMethod, 6);
  SetIndex(A::SourceSize, 7);
  SetIndex(A::DestinationSize, 7);
  // Kept in a member because GetHTTPMethod returns a view, which must outlive the call.
  GetUnspecified(unspecified_);
}

std::string_view TDansGuardianFormat::GetUser() {
  const std::string_view user = GetField(TIndexAttribute::User);
  return user.empty() || user == "-" ? GetField(TIndexAttribute::UserIP) : user;
}

int TDansGuardianFormat::GetStatus() {
  return IsDenied() ? kStatusBlocked : inherited::GetStatus();
}

int TDansGuardianFormat::MethodField() const {
  // With a reason of three words, as in "*DENIED* Banned site: bad.example.com GET 0", the line
  // has 11 fields: the method is field 9 and the size field 10.
  return IsDenied() ? FieldCount() - 2 : GetIndex(TIndexAttribute::HTTPMethod);
}

int TDansGuardianFormat::SizeField() const {
  return IsDenied() ? FieldCount() - 1 : GetIndex(TIndexAttribute::SourceSize);
}

std::string_view TDansGuardianFormat::GetHTTPMethod() {
  if (!IsDenied()) return inherited::GetHTTPMethod();
  // A denied line too short to hold a method after its reason has none.
  const int field = MethodField();
  if (field <= kDispositionField || Field(field).empty()) return unspecified_;
  return Field(field);
}

bool TDansGuardianFormat::GetSizes(THit& hit) {
  const int method = MethodField();
  const int size = SizeField();
  // With 7 fields or fewer the method's place falls on the disposition or before it, so no size is
  // set.
  if (IsDenied() && method <= kDispositionField) return true;
  const auto bytes = static_cast<uint32_t>(ParseIntDef(Field(size), 0));
  if (DansGuardianIsRead(Field(method))) {
    hit.SetBytesIn(bytes);
  } else {
    hit.SetBytesOut(bytes);
  }
  return true;
}
