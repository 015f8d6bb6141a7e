/*
 * Reads two access log layouts into hits. The first cuts a line in Split, and its getters then
 * work on the fields and on the method kept there, so Split must run before them. The second fills
 * the whole hit in ParseLine.
 */
#include "loader/formats/SmartFilterFormats.h"

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr int kSmartFilterRequestField = 4;

// Appends `text` with every "$20" made a blank.
void AppendSmartFilterDecoded(std::string_view text, std::string& out) {
  // "Adult$20Content" has the code at 5: "Adult" and a blank are appended, and the search goes on
  // at 8 with "Content".
  for (std::size_t at = 0;;) {
    const std::size_t code = text.find("$20", at);
    if (code == std::string_view::npos) {
      out.append(text.substr(at));
      return;
    }
    out.append(text.substr(at, code - at)).push_back(' ');
    at = code + 3;
  }
}

}  // namespace

// --- SmartFilter -------------------------------------------------------------------

TSmartFilterFormat::TSmartFilterFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
  using A = TIndexAttribute;
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 2);
  SetIndex(A::Resource, kSmartFilterRequestField);
  SetIndex(A::StatusCode, 5);
  SetIndex(A::Status, 7);
  SetIndex(A::Profile, 8);
}

void TSmartFilterFormat::Split(std::string_view line) {
  const char separator = Separator().empty() ? '\0' : Separator().front();
  const std::span<std::string_view> fields = GetFields();
  int count = SplitQuotedFields(line, separator, fields, false);
  const int request = kSmartFilterRequestField;
  // An unquoted "[05/Jan/2026:10:00:01 +0100]" splits at its blank, which leaves "+0100]" in field
  // 4. Moving the later fields down one puts the request back at 4 and the status code at 5.
  if (count > request && (fields[request].starts_with('+') || fields[request].starts_with('-'))) {
    // The zone column after the date.
    for (int field = request; field + 1 < count; ++field) fields[field] = fields[field + 1];
    --count;
  }
  SetFieldCount(count);
  // Cleared first, so a line without a method does not show the one before it.
  method_ = {};
  if (count <= request) return;
  const std::string_view text = Field(request);
  const std::size_t blank = text.find(' ');
  const std::size_t scheme = text.find("://");
  if (blank != std::string_view::npos && scheme != std::string_view::npos && blank < scheme) {
    method_ = text.substr(0, blank);
    SetField(request, CutAtChar(text.substr(blank + 1), ' '));
  } else {
    // A bare URL (with or without a scheme) stays the URL.
    SetField(request, CutAtChar(text, ' '));
  }
}

bool TSmartFilterFormat::IsValid() { return FieldCount() > 8; }

TDateTime TSmartFilterFormat::GetDateTime() {
  static const TCharSet kSmartFilterBrackets("[]");
  const std::string_view stamp = TrimChars(Field(3), kSmartFilterBrackets);
  // Only the first colon divides date from time, as the time holds colons of its own.
  const std::size_t colon = stamp.find(':');
  if (colon == std::string_view::npos) return DateToDateTime(stamp);
  return DateTimeOf(stamp.substr(0, colon), stamp.substr(colon + 1));
}

int TSmartFilterFormat::GetProtocol() {
  std::string_view url = GetField(TIndexAttribute::Resource);
  // An opening quote left on the field would hide the scheme.
  if (url.starts_with('"')) url.remove_prefix(1);
  const int protocol = ProtocolFromText(url);
  return protocol == kProtocolUnknown ? kProtocolHTTP : protocol;
}

int TSmartFilterFormat::GetStatus() {
  std::string_view action = Field(6);
  // Read through the column index, so it follows a remapped Status column; field 6 is fixed.
  if (action == "-") action = GetField(TIndexAttribute::Status);
  if (EqualsText(action, "Allow")) return kStatusSuccessful;
  if (EqualsText(action, "Deny")) return kStatusBlocked;
  return kStatusFailed;
}

// --- SmartFilter 4.2 ---------------------------------------------------------------

TSmartFilter42Format::TSmartFilter42Format() { SetSeparator(" "); }

bool TSmartFilter42Format::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  // A shorter line is refused before the hit is touched.
  if (FieldCount() <= kVerdictField) return false;
  hit.Clear();
  static const TCharSet kSmartFilterOpening("[");
  date_.assign(TrimChars(Field(0), kSmartFilterOpening));
  // "05:01:2026" becomes "05/01/2026", with the slashes of the loader's date order.
  for (char& c : date_) {
    if (c == ':') c = '/';
  }
  hit.SetDateTime(DateTimeOf(date_, Field(1)));
  RequireDate(hit);
  hit.SetSource(Field(5));
  hit.SetSourceAddress(ParseIP(Field(5)));
  const std::string_view url = Field(7);
  hit.SetProtocol(StringContains(url, "http://")    ? kProtocolHTTP
                  : StringContains(url, "https://") ? kProtocolHTTPS
                                                    : kProtocolUnknown);
  hit.ApplyURL(url);
  hit.SetStatus(Field(kVerdictField) == "0:allowed" ? kStatusSuccessful : kStatusBlocked);
  // The decoder appends, so the last line's category must go first.
  category_.clear();
  AppendSmartFilterDecoded(Field(9), category_);
  hit.SetCategory(category_);
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  return true;
}
