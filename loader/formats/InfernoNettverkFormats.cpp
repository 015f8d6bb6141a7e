/*
 * Turns one Dante syslog line into one SOCKS hit. ParseLine cuts the line at ": ", takes the stamp
 * from the first part and the verdict from the second, then cuts the fourth at " -> " into the
 * relay's ends, which ReadEndPoint splits into address and port. Open must run before the first
 * line, because ReadDateTime places the year-less stamp against the reference taken there.
 */
#include "loader/formats/InfernoNettverkFormats.h"

#include <array>
#include <charconv>

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The blank matters: a bare ":" would also cut the stamp's "10:00:00".
constexpr std::string_view kDantePartSeparator = ": ";
constexpr std::string_view kDanteRelayArrow = " -> ";
constexpr std::string_view kDanteUserPrefix = "username%";

// The parts of a line at every ": " (empty ones kept); answers how many,
// at most parts.size().
std::size_t DanteSplitParts(std::string_view line, std::span<std::string_view> parts) {
  std::size_t count = 0;
  std::size_t from = 0;
  while (count < parts.size()) {
    const std::size_t at = line.find(kDantePartSeparator, from);
    if (at == std::string_view::npos) {
      parts[count++] = line.substr(from);
      break;
    }
    parts[count++] = line.substr(from, at - from);
    from = at + kDantePartSeparator.size();
  }
  return count;
}

// The relay's pieces at every " -> ", empty ones dropped.
std::size_t DanteSplitRelay(std::string_view relay, std::span<std::string_view> pieces) {
  std::size_t count = 0;
  std::size_t from = 0;
  while (count < pieces.size() && from <= relay.size()) {
    std::size_t at = relay.find(kDanteRelayArrow, from);
    if (at == std::string_view::npos) at = relay.size();
    if (at > from) pieces[count++] = relay.substr(from, at - from);
    // After the last piece this lies beyond the relay's size, which ends the loop. An arrow at the
    // very end leaves it equal to the size, and the empty piece is dropped.
    from = at + kDanteRelayArrow.size();
  }
  return count;
}

bool DanteIsWholeNumber(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

void TInfernoNettverkDanteFormat::Open() {
  inherited::Open();
  reference_ = SyslogReference(Input());
}

TDateTime TInfernoNettverkDanteFormat::ReadDateTime(std::string_view stamp) {
  const TSyslogStampWords words = SyslogStampWords(stamp);
  // Kept before the month, day or time is converted, so DateText() already gives this line's stamp
  // when one of them raises.
  date_text_.assign(stamp.substr(0, words.end));
  const int month = MonthAbbrevToNumber(words.month);
  const int day = StringToInteger(words.day);
  const int year = SyslogYear(month, day, reference_);
  char text[48];
  char* out = std::to_chars(text, text + 8, year).ptr;
  const auto two_digits = [&out](int value) {
    *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
  };
  *out++ = '-';
  two_digits(month);
  *out++ = '-';
  two_digits(day);
  *out++ = ' ';
  // The cut keeps the copy inside the buffer: at most 8 characters of year, 7 of "-MM-DD " and 16
  // here make 31 of 48.
  const std::string_view time = words.time.substr(0, 16);
  for (const char c : time) *out++ = c;
  return StrToDateTimeAs(std::string_view(text, static_cast<std::size_t>(out - text)),
                         "yyyy-MM-dd hh:nn:ss");
}

void TInfernoNettverkDanteFormat::ReadEndPoint(std::string_view text, uint32_t& address,
                                               uint16_t& port) {
  std::string_view host = text;
  const std::string_view port_text = SplitAtLastChar(host, '.');
  address = ParseIP(host);
  port = static_cast<uint16_t>(StringToInteger(port_text));
}

bool TInfernoNettverkDanteFormat::ParseLine(std::string_view line, THit& hit) {
  // A fifth slot takes the rest, so the fourth part ends at its separator.
  std::array<std::string_view, 5> parts;
  if (DanteSplitParts(line, parts) < 4) return false;
  if (line.find("sockd[") == std::string_view::npos) return false;
  uint8_t status;
  if (BeginsWithText(parts[1], "pass(")) {
    status = kStatusSuccessful;
  } else if (BeginsWithText(parts[1], "block")) {
    status = kStatusBlocked;
  } else {
    return false;
  }
  // From here on a refused line leaves the hit partly filled, so the caller must go by the result
  // and not by the hit.
  hit.Clear();
  hit.SetStatus(status);
  hit.SetProtocol(kProtocolSocks);
  hit.SetDateTime(ReadDateTime(parts[0]));
  std::array<std::string_view, 4> pieces;
  const std::size_t piece_count = DanteSplitRelay(parts[3], pieces);
  if (piece_count == 0) return false;
  // A first piece of digits alone shifts both ends: "7 -> 10.0.0.5.1025 -> 9 -> 192.0.2.10.80" has
  // its source at 1 and its destination at 3, while a plain relay has them at 0 and 1.
  const bool counted = !ContainsChar(pieces[0], '.') && DanteIsWholeNumber(pieces[0]);
  const std::size_t source_at = counted ? 1 : 0;
  const std::size_t destination_at = counted ? 3 : 1;
  if (destination_at >= piece_count) return false;
  std::string_view source = pieces[source_at];
  std::string_view user;
  const std::size_t at_sign = source.find('@');
  if (at_sign != std::string_view::npos) {
    if (!source.starts_with(kDanteUserPrefix)) return false;
    user = source.substr(kDanteUserPrefix.size(), at_sign - kDanteUserPrefix.size());
    source = source.substr(at_sign + 1);
  } else if (source.empty() || source[0] < '0' || source[0] > '9') {
    return false;
  }
  uint32_t address = 0;
  uint16_t port = 0;
  ReadEndPoint(source, address, port);
  hit.SetSource(user);
  hit.SetSourceAddress(address);
  hit.SetSourcePort(port);
  // Both variables are used again, so the source's values must be in the hit before this call
  // overwrites them.
  ReadEndPoint(pieces[destination_at], address, port);
  hit.SetDestinationAddress(address);
  hit.SetDestinationPort(port);
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  RequireDate(hit);
  return true;
}
