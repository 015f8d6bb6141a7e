/*
 * Turns a firewall's statistics lines into hits. Open takes the year from the input's file
 * extension, and Split puts that year before the month and day of each line, so Open has to
 * succeed before lines are split. Split fills a fixed row of slots with the date, the time and the
 * named values, and its field count records how far it got, which IsValid tests. The getters then
 * pick their slots by number. GetSiteDetails also relies on the protocol already stored in the
 * hit.
 */
#include "loader/formats/RaptorFormats.h"

#include <cmath>
#include <string>

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The value slots after the date and the time.
enum RaptorSlot : int {
  // The slots follow the order of kRaptorNames, shifted by the two slots for date and time:
  // "proto" is name 7 and slot 9. Changing the order of one list without the other would make
  // getters read the wrong values.
  kRaptorSrcName = 2,
  kRaptorSrc,
  kRaptorUser,
  kRaptorDstName,
  kRaptorDst,
  kRaptorArg,
  kRaptorResult,
  kRaptorProto,
  kRaptorOp,
  kRaptorRcvd,
  kRaptorSent,
  kRaptorDuration,
};

constexpr std::array<std::string_view, 12> kRaptorNames = {
    "srcname", "src", "user", "dstname", "dst", "arg", "result", "proto", "op", "rcvd", "sent",
    "duration"};

constexpr std::string_view kRaptorFileDateMessage =
    "The filename must be a valid date in the form '*YYYYMMDD'";

// The extension of the file named last in `location` (after its last "/" or
// "\"); empty without one.
std::string_view RaptorFileExtension(std::string_view location) {
  // The path is cut off first so that a dot in a directory name is not taken for an extension:
  // "logs.d/raptor" has none.
  const std::size_t slash = location.find_last_of("/\\");
  if (slash != std::string_view::npos) location.remove_prefix(slash + 1);
  const std::size_t dot = location.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : location.substr(dot + 1);
}

const TCharSet& RaptorArgTrim() {
  static const TCharSet set("\"<>");
  return set;
}

// The position of "Statistics:" in any case, npos when absent.
std::size_t RaptorFindStatistics(std::string_view text) {
  constexpr std::string_view kWord = "Statistics:";
  // Tries the word at each "s" in turn, so an earlier word such as "sent" costs one failed
  // comparison and the search goes on.
  for (std::size_t at = text.find_first_of("Ss"); at != std::string_view::npos;
       at = text.find_first_of("Ss", at + 1)) {
    if (BeginsWithText(text.substr(at), kWord)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

TRaptorFormat::TRaptorFormat() {
  SetSeparator(" ");
  // Split also puts this "-" in slots that got no value, so absent and unset values look the same
  // to the getters.
  SetEmptyValue("-");
}

void TRaptorFormat::Open() {
  // The year is known before the reader is made, so a refused input leaves
  // nothing open.
  const std::string location = Input() != nullptr ? Input()->Location() : std::string();
  std::string_view digits = RaptorFileExtension(location);
  // Text before the date is allowed: "old20030105" is cut to "20030105". The view points into the
  // local location string, which has to outlive it.
  if (digits.size() > 8) digits.remove_prefix(digits.size() - 8);
  bool valid = digits.size() == 8;
  for (const char c : digits) valid = valid && c >= '0' && c <= '9';
  if (!valid) Error("Open", std::string(kRaptorFileDateMessage));
  std::string date;
  date.append(digits.substr(0, 4)).append("/").append(digits.substr(4, 2)).append("/");
  date.append(digits.substr(6, 2));
  TDateTime day = 0;
  // Eight digits can still be no date, as in "20031399", so a failed conversion is reported with
  // the same message as a malformed extension.
  try {
    day = ParseDate(date);
  } catch (const std::exception&) {
    Error("Open", std::string(kRaptorFileDateMessage));
  }
  file_year_ = static_cast<uint16_t>(DateTimeYear(day));
  inherited::Open();
}

void TRaptorFormat::Split(std::string_view line) {
  std::span<std::string_view> fields = GetFields();
  // Clearing all slots before the early returns keeps a short line from showing values of the line
  // before it.
  for (int slot = 0; slot < kRaptorFields; ++slot) fields[slot] = EmptyValue();
  SetFieldCount(0);
  // "Jan  5 10:00:00 ...": the month, the day (its padding blank read as a
  // "0") and the time.
  const std::size_t month_end = line.find(' ');
  if (month_end == std::string_view::npos) return;
  std::size_t day_start = month_end + 1;
  const bool padded = day_start < line.size() && line[day_start] == ' ';
  if (padded) ++day_start;
  const std::size_t day_end = line.find(' ', day_start);
  if (day_end == std::string_view::npos) return;
  date_text_.clear();
  date_text_.append(std::to_string(file_year_)).append("/").append(line.substr(0, month_end));
  // With file year 2003, "Jan  5" becomes "2003/Jan/05" and "Jan 15" becomes "2003/Jan/15".
  date_text_.append(padded ? "/0" : "/").append(line.substr(day_start, day_end - day_start));
  // The slot is a view of date_text_, so that member must not change until the next Split.
  fields[0] = date_text_;
  SetFieldCount(1);
  const std::size_t time_end = line.find(' ', day_end + 1);
  if (time_end == std::string_view::npos) return;
  fields[1] = line.substr(day_end + 1, time_end - day_end - 1);
  SetFieldCount(2);
  const std::string_view rest = line.substr(time_end);
  const std::size_t statistics = RaptorFindStatistics(rest);
  if (statistics == std::string_view::npos) return;
  // 11 is the length of "Statistics:".
  std::string_view values = rest.substr(statistics + 11);
  while (!values.empty() && values.front() == ' ') values.remove_prefix(1);
  SplitNamedValues(values, fields.subspan(2, kRaptorNames.size()), false, kRaptorNames);
  // A slot left empty by the name lookup goes back to "-", the form the getters expect for an
  // absent value.
  for (int slot = 2; slot < kRaptorFields; ++slot) {
    if (fields[slot].empty()) fields[slot] = EmptyValue();
  }
  SetFieldCount(kRaptorFields);
}

// Split leaves a count of 0, 1, 2 or 14, so 3 or more means that "Statistics:" was found after the
// date and time.
bool TRaptorFormat::IsValid() { return FieldCount() >= 3; }

TDateTime TRaptorFormat::GetDateTime() {
  date_time_text_.assign(Field(0)).append(" ").append(Field(1));
  return StrToDateTimeAs(date_time_text_, "yyyy/MMM/dd hh:nn:ss.zzz");
}

int TRaptorFormat::GetProtocol() {
  const std::string_view proto = Value(kRaptorProto);
  int protocol = kProtocolUnknown;
  // The first letter selects the few names compared here: "ftp-data" and "http-ftp" count as FTP,
  // "http-https" as HTTPS. Other names go to ProtocolFromText.
  const char first = proto.empty() ? '\0' : proto.front();
  if (first == 'f' || first == 'F') {
    if (EqualsText(proto, "ftp-data")) protocol = kProtocolFTP;
  } else if (first == 'h' || first == 'H') {
    if (EqualsText(proto, "http-https")) {
      protocol = kProtocolHTTPS;
    } else if (EqualsText(proto, "http-ftp")) {
      protocol = kProtocolFTP;
    }
  }
  return protocol == kProtocolUnknown ? ProtocolFromText(proto) : protocol;
}

bool TRaptorFormat::GetUserDetails(THit& hit) {
  // A "-" in the user slot falls back to the source name. Each bracket is then removed on its own,
  // so "<ann>" and "<ann" both give "ann".
  std::string_view user = IsPresent(Value(kRaptorUser)) ? Value(kRaptorUser) : Value(kRaptorSrcName);
  if (!user.empty() && user.front() == '<') user.remove_prefix(1);
  if (!user.empty() && user.back() == '>') user.remove_suffix(1);
  hit.SetSource(user);
  std::string_view host;
  std::string_view port;
  SplitHostAndPort(Value(kRaptorSrc), '/', host, port);
  hit.SetSourceAddress(ParseIP(host));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(port, 0)));
  return true;
}

bool TRaptorFormat::GetSiteDetails(THit& hit) {
  std::string unspecified;
  const std::string_view arg = Value(kRaptorArg);
  // The hit's protocol must be set by now, since it decides whether the argument is a mail
  // destination, trimmed of quotes and angle brackets, or a URL.
  if (hit.Protocol() == kProtocolSMTP) {
    GetUnspecified(unspecified);
    hit.SetDestination(TrimChars(arg, RaptorArgTrim()));
    hit.SetResource(unspecified);
    hit.SetQuery("");
  } else if (IsPresent(arg)) {
    hit.ApplyURL(arg);
  } else {
    GetUnspecified(unspecified);
    hit.SetDestination("");
    hit.SetResource(unspecified);
    hit.SetQuery("");
  }
  std::string_view host;
  std::string_view port;
  SplitHostAndPort(Value(kRaptorDst), '/', host, port);
  hit.SetDestinationAddress(ParseIP(host));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(port, 0)));
  // Comes last because it reads back the destination port stored just above; a protocol that is
  // already known is kept.
  if (hit.Protocol() == kProtocolUnknown) {
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(hit.DestinationPort())));
  }
  return true;
}

int TRaptorFormat::StatusFromCode(std::string_view text) {
  // "200abc" is looked up as "200"; a text that starts with something else is passed on whole.
  if (!text.empty() && text.front() >= '0' && text.front() <= '9') {
    std::size_t digits = 1;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    text = text.substr(0, digits);
  }
  return inherited::StatusFromCode(text);
}

int TRaptorFormat::GetStatus() { return StatusFromCode(Value(kRaptorResult)); }

uint32_t TRaptorFormat::GetSourceSize() {
  return static_cast<uint32_t>(ParseIntDef(Value(kRaptorRcvd), 0));
}

uint32_t TRaptorFormat::GetDestinationSize() {
  return static_cast<uint32_t>(ParseIntDef(Value(kRaptorSent), 0));
}

uint32_t TRaptorFormat::GetDuration() {
  const double seconds = ParseFloat(Value(kRaptorDuration));
  // Written as a negated comparison so that a NaN also gives 0, along with zero and negative
  // values.
  if (!(seconds > 0)) return 0;
  // Fractions of a millisecond are dropped: 1.2345 seconds give 1234. Values beyond the 32-bit
  // range are held at its maximum, as converting them directly would be undefined.
  const double milliseconds = std::trunc(seconds * 1000);
  return milliseconds >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(milliseconds);
}

bool TRaptorFormat::ParseLine(std::string_view line, THit& hit) {
  const bool given = inherited::ParseLine(line, hit);
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(Value(kRaptorResult), 0)));
  hit.SetMethod(Value(kRaptorOp));
  return given;
}
