/*
 * Turns router traffic lines and mail log lines into hits. The traffic format leaves the splitting
 * to its base class and then only pads a short line, so later reads of mapped columns find the
 * empty marker. The mail format splits at blanks and picks a reader by the words in fields 2 and
 * 3. Both readers call FillMailHit for the shared part before they take size, user and site from
 * fixed positions, moved on where the wording of the line is longer.
 */
#include "loader/formats/WinrouteFormats.h"

#include <string>

#include "loader/LoaderSupport.h"
#include "loader/formats/RouterDateTimes.h"
#include "model/hits/Hits.h"

namespace {

constexpr int kWinrouteMailFields = 13;

// The set is built at the first call and shared from then on, so reading a line builds no set.
const TCharSet& WinrouteAngleQuotes() {
  static const TCharSet set("'<>");
  return set;
}
const TCharSet& WinrouteUserTrim() {
  static const TCharSet set("\",");
  return set;
}
const TCharSet& WinrouteSiteTrim() {
  static const TCharSet set("\"");
  return set;
}
const TCharSet& WinrouteParentheses() {
  static const TCharSet set("(");
  return set;
}

}  // namespace

void TWinrouteFirewallFormat::Split(std::string_view line) {
  inherited::Split(line);
  const int count = FieldCount();
  // With 6 fields and a highest mapped column of 8, positions 6, 7 and 8 get the marker. Under
  // five fields the line stays short, and a full line needs no padding.
  if (count < 5 || HighestIndex() < count) return;
  for (int index = count; index <= HighestIndex(); ++index) SetField(index, EmptyValue());
}

TWinrouteMailFormat::TWinrouteMailFormat() { SetSeparator(" "); }

bool TWinrouteMailFormat::Recognise(std::string_view head) {
  return !head.empty() && head.front() == '[';
}

bool TWinrouteMailFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  // Clearing comes before the field checks, so a line that gives no hit leaves nothing of the
  // previous one behind.
  hit.Clear();
  const int count = FieldCount();
  if (count < kWinrouteMailFields) {
    Fail("Found only " + std::to_string(count) + " fields, was expecting " +
         std::to_string(kWinrouteMailFields) + ".");
  }
  if (EqualsText(Field(2), "SMTP") && EqualsText(Field(3), "Server:")) return ReadReceived(hit);
  // The plain download layout reads as far as field 14, hence fifteen fields; a download line of
  // 13 or 14 gives no hit.
  if (EqualsText(Field(2), "POP3") && EqualsText(Field(3), "download:") && count >= 15) {
    return ReadDownload(hit);
  }
  return false;
}

void TWinrouteMailFormat::FillMailHit(THit& hit) {
  std::string unspecified;
  GetUnspecified(unspecified);
  // Downloads get this protocol as well, so it does not tell the two kinds of mail line apart.
  hit.SetProtocol(kProtocolSMTP);
  hit.SetResource(unspecified);
  hit.SetStatus(kStatusSuccessful);
  // The split at blanks leaves "[" on the date and "]" on the time. Each bracket is taken off only
  // where it is present.
  std::string_view date = Field(0);
  if (!date.empty() && date.front() == '[') date.remove_prefix(1);
  std::string_view time = Field(1);
  if (!time.empty() && time.back() == ']') time.remove_suffix(1);
  hit.SetDateTime(RouterDateTimeLessOffset(*this, date, time));
}

bool TWinrouteMailFormat::ReadReceived(THit& hit) {
  FillMailHit(hit);
  std::string unspecified;
  GetUnspecified(unspecified);
  // The size comes with a parenthesis attached: "(2048" is read as 2048, and text that is no
  // number as 0.
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(TrimChars(Field(5), WinrouteParentheses()), 0)));
  const std::string_view user = TrimChars(Field(9), WinrouteAngleQuotes());
  hit.SetSource(user.empty() ? std::string_view(unspecified) : user);
  hit.SetSourceAddress(ParseIP(user));
  // A recipient written over several words runs to the word holding ">".
  int index = Field(9) == "<" ? 12 : 11;
  // The 13 fields that ParseLine asks for make both starts, 11 and 12, valid. A lone "<" in field
  // 9 is an empty user cut in two by a blank, which moves the recipient on by one.
  recipient_.assign(Field(index));
  // "<sales" and "team>" join to "<sales team>". Without a ">" the rest of the line is taken.
  while (recipient_.find('>') == std::string::npos && index + 1 < FieldCount()) {
    recipient_ += ' ';
    recipient_.append(Field(++index));
  }
  // The site is a view into recipient_, which must stay unchanged until the destination is set.
  const std::string_view site = TrimChars(recipient_, WinrouteAngleQuotes());
  hit.SetDestination(site.empty() ? std::string_view(unspecified) : site);
  return true;
}

bool TWinrouteMailFormat::ReadDownload(THit& hit) {
  FillMailHit(hit);
  std::string unspecified;
  GetUnspecified(unspecified);
  // "... of N bytes" puts the size, the user and the site two places on.
  const int shift = Field(5) == "of" ? 2 : 0;
  // With a shift of 2 the size is read from field 8 instead of 6, the user from 13 instead of 11
  // and the site from 16 instead of 14.
  hit.SetBytesIn(
      static_cast<uint32_t>(ParseIntDef(TrimChars(Field(6 + shift), WinrouteParentheses()), 0)));
  const std::string_view user = TrimChars(Field(11 + shift), WinrouteUserTrim());
  const std::string_view site = TrimChars(Field(14 + shift), WinrouteSiteTrim());
  hit.SetSource(user.empty() ? std::string_view(unspecified) : user);
  hit.SetDestination(site.empty() ? std::string_view(unspecified) : site);
  hit.SetSourceAddress(ParseIP(user));
  return true;
}
