/*
 * Turns three kinds of firewall log line into hits. TCheckpointFormat takes its column indexes
 * from a "num" line and fills the hit itself in ParseLine and FillHit; the two custom formats
 * override field getters instead, which turn single fields into dates, users, sites and sizes. The
 * export's mapping is state that changes while lines are read: IsHeaderLine stores the header's
 * extra columns, a later "num" line replaces the live ones, and Reset puts the stored ones back. A
 * line must be split before its columns are mapped or its fields read.
 */
#include "loader/formats/CheckpointFormats.h"

#include <cmath>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvNetworks.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

// Taken off the ends of a mail address, so "<a@b>" becomes "a@b"; a dot inside the address stays.
constexpr TCharSet kCheckpointAddressTrim(std::string_view("'.<>"));
constexpr TCharSet kCheckpointBlanks(std::string_view(" "));

bool CheckpointBeginsWithDigit(std::string_view line) {
  return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

bool CheckpointIsColumnLine(std::string_view line) {
  return !CheckpointBeginsWithDigit(line) && WordBeginsNoCase(line, "num");
}

// The value of a name=value word: after its first "=", or the whole word.
std::string_view CheckpointValueOf(std::string_view word) {
  const std::size_t equals = word.find('=');
  return equals == word.npos ? word : word.substr(equals + 1);
}

}  // namespace

// --- TCheckpointFormat ---------------------------------------------------------------

TCheckpointFormat::TCheckpointFormat() {
  SetSeparator(";");
  SetEmptyValue("-");
  // Columns are found by position, so an empty field must keep its place: in "a;;b" the "b" has to
  // stay field 2.
  SetKeepEmpty(true);
  // These positions hold until a "num" line maps the columns by name.
  SetIndex(A::Date, 1);
  SetIndex(A::Time, 2);
  SetIndex(A::Protocol, 7);
  SetIndex(A::UserIP, 8);
  SetIndex(A::Site, 9);
  SetIndex(A::User, 13);
  SetIndex(A::Duration, 16);
  SetIndex(A::SourceSize, 17);
  SetIndex(A::Resource, 20);
  GetUnspecified(unspecified_);
}

bool TCheckpointFormat::Recognise(std::string_view head) {
  return !head.empty() && ((head.front() >= 'a' && head.front() <= 'z') ||
                           (head.front() >= 'A' && head.front() <= 'Z'));
}

// The source must itself be a TCheckpointFormat, since the cast below is not checked.
void TCheckpointFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TCheckpointFormat*>(source);
  agent_ = other->agent_;
  direction_ = other->direction_;
  sender_ = other->sender_;
  recipient_ = other->recipient_;
  load_ip_as_text_ = other->load_ip_as_text_;
}

void TCheckpointFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Agent").DefineInteger(agent_);
  filer.Field("Direction").DefineInteger(direction_);
  filer.Field("Sender").DefineInteger(sender_);
  filer.Field("Recipient").DefineInteger(recipient_);
}

void TCheckpointFormat::GetHeaderNames(THeaderNames& names) {
  // Attributes the export has no name for stay empty.
  names.fill({});
  names[static_cast<int>(A::Date)] = "date";
  names[static_cast<int>(A::Time)] = "time";
  names[static_cast<int>(A::User)] = "user";
  names[static_cast<int>(A::UserIP)] = "src";
  names[static_cast<int>(A::UserPort)] = "s_port";
  names[static_cast<int>(A::Site)] = "dst";
  names[static_cast<int>(A::SitePort)] = "d_port";
  names[static_cast<int>(A::Resource)] = "resource";
  names[static_cast<int>(A::SourceSize)] = "bytes";
  names[static_cast<int>(A::Duration)] = "elapsed";
  names[static_cast<int>(A::Protocol)] = "service";
  names[static_cast<int>(A::Action)] = "action";
}

void TCheckpointFormat::MapFields(const THeaderNames& names) {
  inherited::MapFields(names);
  // These four have no entry among the header names, so they are looked up by text in the fields
  // of the line just split.
  agent_ = IndexOfFieldText("agent");
  // The export names the interface direction column "i/f_dir".
  direction_ = IndexOfFieldText("i/f_dir");
  sender_ = IndexOfFieldText("orig_from");
  recipient_ = IndexOfFieldText("orig_to");
}

void TCheckpointFormat::MapColumnLine(std::string_view line) {
  SetFieldCount(0);
  Split(line);
  THeaderNames names{};
  GetHeaderNames(names);
  MapFields(names);
}

// An empty line has no leading digit either, so it counts as a header line. If several "num" lines
// stand in the header, the last one decides the mapping.
bool TCheckpointFormat::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  if (CheckpointBeginsWithDigit(line)) return false;
  if (CheckpointIsColumnLine(line)) {
    MapColumnLine(line);
    header_columns_ = {agent_, direction_, sender_, recipient_};
  }
  return true;
}

// A "num" line met in ParseLine changes the four live indexes but not header_columns_. Restoring
// them here lets a new pass read the first rows with the header's mapping rather than the last one
// met.
void TCheckpointFormat::Reset() {
  inherited::Reset();
  agent_ = header_columns_[0];
  direction_ = header_columns_[1];
  sender_ = header_columns_[2];
  recipient_ = header_columns_[3];
}

bool TCheckpointFormat::ParseHeader(std::string_view line) {
  if (!CheckpointIsColumnLine(line)) return inherited::ParseHeader(line);
  MapColumnLine(line);
  return true;
}

bool TCheckpointFormat::IsResumeHeaderLine(std::string_view line) const {
  return CheckpointIsColumnLine(line);
}

void TCheckpointFormat::KeepLaterHeader(std::string_view line) {
  if (TStreamInput* input = Input()) input->SetResumeFields(line);
}

bool TCheckpointFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  // Lines of five fields or fewer are dropped before the "num" test, so a column line that short
  // changes no mapping.
  if (FieldCount() <= 5) return false;
  if (!CheckpointBeginsWithDigit(line)) {
    if (WordBeginsNoCase(line, "num")) {
      KeepLaterHeader(line);
      // The line is already split here, so the names are mapped directly; MapColumnLine would
      // split it a second time.
      THeaderNames names{};
      GetHeaderNames(names);
      MapFields(names);
    }
    return false;
  }
  // A row must reach the highest mapped column: with Resource at 20 it needs at least 21 fields.
  // The hit is cleared only after this test, so a rejected row leaves it untouched.
  if (FieldCount() <= HighestIndex()) return false;
  hit.Clear();
  return FillHit(hit);
}

// Works in stages that depend on each other: the protocol decides whether the row is mail, names
// are filled in next, addresses are derived from them, and for other rows the names are then
// replaced by text made from those addresses.
bool TCheckpointFormat::FillHit(THit& hit) {
  const std::string_view service = GetField(A::Protocol);
  uint8_t protocol = kProtocolUnknown;
  if (EqualsText(service, "http")) {
    protocol = kProtocolHTTP;
  } else if (WordContains(service, "https")) {
    protocol = kProtocolHTTPS;
  } else if (EqualsText(service, "ftp")) {
    protocol = kProtocolFTP;
  } else if (EqualsText(service, "smtp")) {
    // Without the "mail dequeuer" agent an smtp row keeps the unknown protocol, and is then
    // treated below like any row that is not mail.
    if (EqualsText(Field(agent_), "mail dequeuer")) protocol = kProtocolSMTP;
  } else if (EqualsText(service, "telnet")) {
    protocol = kProtocolTelnet;
  }
  hit.SetProtocol(protocol);

  hit.SetDateTime(GetDateTime());
  RequireDate(hit);
  if (const std::string_view elapsed = GetField(A::Duration); IsPresent(elapsed)) {
    // The elapsed time comes as a fraction of a day and is stored in milliseconds: 90 seconds is
    // 90/86400 of a day, which gives 90000.
    hit.SetDuration(static_cast<uint32_t>(std::llround(StrToTimeOfDay(elapsed) * 86400000.0)));
  }

  const auto size = static_cast<uint32_t>(ParseIntDef(GetField(A::SourceSize), 0));
  // The row has one byte count. Any direction other than "inbound" puts it in bytes in.
  if (EqualsText(Field(direction_), "inbound")) {
    hit.SetBytesOut(size);
  } else {
    hit.SetBytesIn(size);
  }
  hit.SetDestinationAddress(ParseIP(GetField(A::SiteIP)));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(GetField(A::SitePort), 0)));
  // Only "accept" succeeds; any other action text counts as failed.
  hit.SetStatus(EqualsText(GetField(A::Action), "accept") ? kStatusSuccessful : kStatusFailed);

  const bool mail = protocol == kProtocolSMTP;
  const std::string_view site = GetField(A::Site);
  if (mail) {
    hit.SetSource(TrimChars(Field(sender_), kCheckpointAddressTrim));
    hit.SetDestination(TrimChars(Field(recipient_), kCheckpointAddressTrim));
    hit.SetResource(unspecified_);
  } else {
    const std::string_view user = GetField(A::User);
    hit.SetSource(IsPresent(user) ? user : GetField(A::UserIP));
    const std::string_view resource = GetField(A::Resource);
    hit.ApplyURL(IsPresent(resource) ? resource : site);
  }
  if (!IsPresent(hit.Destination())) hit.SetDestination(unspecified_);
  hit.SetDestinationAddress(StringToIP(site));
  if (!IsPresent(hit.Source())) hit.SetSource(unspecified_);
  // Both addresses must be set by this point, because the dotted text below is made from them.
  hit.SetSourceAddress(StringToIP(hit.Source()));

  // Every other hit is shown by its addresses (or by none).
  if (!mail) {
    if (load_ip_as_text_) {
      char dotted[16];
      hit.SetSource(DottedAddress(hit.SourceAddress(), dotted));
      hit.SetDestination(DottedAddress(hit.DestinationAddress(), dotted));
    } else {
      hit.SetSource(unspecified_);
      hit.SetDestination(unspecified_);
    }
  }
  return true;
}

TDateTime TCheckpointFormat::GetDate() {
  // "12Mar2003": the digits, the month's letters, the rest.
  const std::string_view date = GetField(A::Date);
  std::size_t digits = 0;
  while (digits < date.size() && date[digits] >= '0' && date[digits] <= '9') ++digits;
  // The month runs up to the next digit. For "12Mar2003" digits is 2 and letters is 5, so the
  // pieces are "12", "Mar" and "2003"; an empty field gives just "//".
  std::size_t letters = digits;
  while (letters < date.size() && !(date[letters] >= '0' && date[letters] <= '9')) ++letters;
  date_text_.assign(date.substr(0, digits));
  date_text_ += '/';
  date_text_.append(date.substr(digits, letters - digits));
  date_text_ += '/';
  date_text_.append(date.substr(letters));
  return ParseDate(date_text_);
}

// --- TCheckpointCustomFormat ---------------------------------------------------------

bool TCheckpointCustomFormat::Recognise(std::string_view head) {
  return !head.empty() && head.front() == '"';
}

void TCheckpointCustomFormat::Split(std::string_view line) {
  // Only the first character separates: "; " splits at the semicolon, and an empty separator
  // splits at a blank.
  const char separator = Separator().empty() ? ' ' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), KeepEmpty()));
}

TDateTime TCheckpointCustomFormat::GetDate() { return ParseDate(GetField(A::Date)); }

TDateTime TCheckpointCustomFormat::GetTime() {
  return ParseTime(TrimChars(GetField(A::Time), kCheckpointBlanks));
}

std::string_view TCheckpointCustomFormat::GetUser() {
  const std::string_view user = GetField(A::User);
  if (GetIndex(A::User) < 0 || user.empty() || user == EmptyValue()) {
    return GetField(A::UserIP);
  }
  return user;
}

bool TCheckpointCustomFormat::GetSiteDetails(THit& hit) {
  if (unspecified_.empty()) GetUnspecified(unspecified_);
  // Cleared before the resource is read, because an empty destination is the sign further down
  // that no URL supplied one. A value left from an earlier record would keep the site from being
  // used.
  hit.SetDestination({});
  hit.SetDestinationAddress(0);
  hit.SetResource(unspecified_);
  hit.SetQuery({});
  const std::string_view resource = GetField(A::Resource);
  if (const std::size_t url = resource.find("http:"); url != resource.npos) {
    hit.ApplyURL(resource.substr(url));
  }
  if (hit.Destination().empty()) {
    const std::string_view site = GetField(A::Site);
    if (site == EmptyValue()) return false;
    hit.SetDestination(site);
  }
  return true;
}

// --- TCheckpointCustom2Format --------------------------------------------------------

TCheckpointCustom2Format::TCheckpointCustom2Format() {
  SetSeparator(" ");
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::Status, 2);
  SetIndex(A::User, 5);
  SetIndex(A::Site, 6);
  // Both sizes read the same field; Inbound decides which getter returns the count, and the other
  // returns 0.
  SetIndex(A::SourceSize, 7);
  SetIndex(A::DestinationSize, 7);
  SetIndex(A::Protocol, 9);
}

bool TCheckpointCustom2Format::Recognise(std::string_view head) {
  return WordBeginsNoCase(head, "datetime=");
}

TDateTime TCheckpointCustom2Format::GetDate() {
  const std::string_view date = GetField(A::Date);
  // A date word without a name goes to the inherited reading. In "datetime=12Mar2003 10:20:30" the
  // blank makes the time a word of its own, so GetTime has no name to strip.
  if (date.find('=') == date.npos) return inherited::GetDate();
  return ParseDate(CheckpointValueOf(date));
}

TDateTime TCheckpointCustom2Format::GetTime() { return ParseTime(GetField(A::Time)); }

// For "service=tcp/smtp" the value is "tcp/smtp" and the part after the slash, "smtp", decides.
// "service=http" has no slash, so its whole value is looked up. A field without "=" gives the
// unknown protocol.
int TCheckpointCustom2Format::GetProtocol() {
  const std::string_view field = GetField(A::Protocol);
  if (field.find('=') == field.npos) return kProtocolUnknown;
  const std::string_view value = CheckpointValueOf(field);
  if (const std::size_t slash = value.find('/'); slash != value.npos) {
    const std::string_view service = value.substr(slash + 1);
    return EqualsText(service, "smtp") ? kProtocolSMTP : ProtocolFromText(service);
  }
  return ProtocolFromText(value);
}

std::string_view TCheckpointCustom2Format::GetUser() {
  return CheckpointValueOf(GetField(A::User));
}

std::string_view TCheckpointCustom2Format::GetSite() {
  return CheckpointValueOf(GetField(A::Site));
}

int TCheckpointCustom2Format::GetStatus() {
  const std::string_view status = GetField(A::Status);
  if (status.find('=') == status.npos) return inherited::GetStatus();
  return EqualsText(CheckpointValueOf(status), "accept") ? kStatusSuccessful : kStatusFailed;
}

// Compares the whole word, name included, at a fixed position that the constructor gives to no
// attribute. Any other word there sends the count to the destination size.
bool TCheckpointCustom2Format::Inbound() const { return EqualsText(Field(4), "dir=inbound"); }

uint32_t TCheckpointCustom2Format::GetSourceSize() {
  return Inbound() ? static_cast<uint32_t>(ParseIntDef(GetField(A::SourceSize), 0)) : 0;
}

uint32_t TCheckpointCustom2Format::GetDestinationSize() {
  return Inbound() ? 0 : static_cast<uint32_t>(ParseIntDef(GetField(A::DestinationSize), 0));
}
