/*
 * Splits a line at blanks into name=value fields and reads them by position. IsValid does more
 * than test: it sets the two shifts that ShiftedValue and the size lookup depend on, so it must
 * run after Split and before any other field is read. ParseLine then fills the hit in order, with
 * the protocol before the destination, since GetSiteDetails asks the port only when no protocol is
 * set.
 */
#include "loader/formats/NetWallFormats.h"

#include <cstddef>

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The time value: yyyymmddhhnnss.
constexpr std::size_t kNetWallStampDigits = 14;

bool NetWallDigitsOnly(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Nothing is checked here: the caller must ensure that both positions exist and hold digits.
int NetWallTwoDigits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

TNetWallFormat::TNetWallFormat() { SetSeparator(" "); }

std::string_view TNetWallFormat::ShiftedValue(int index) const {
  return CutAfterChar(Field(index + field_shift_), '=');
}

// A "USER" field at 6 moves the later fields up by one, so index 7 reads field 8, but the size
// goes from field 21 to 21 - 6 = 15. The counts demanded, at least 19 or 25 fields, cover every
// position read afterwards.
bool TNetWallFormat::IsValid() {
  if (BeginsWithText(Field(6), "USER")) {
    field_shift_ = 1;
    size_shift_ = -6;
    return FieldCount() > 18;
  }
  field_shift_ = 0;
  size_shift_ = 0;
  return FieldCount() > 24;
}

bool TNetWallFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (!IsValid()) return false;
  hit.Clear();

  hit.SetDateTime(GetDateTime());
  RequireDate(hit);

  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(ShiftedValue(6))));

  // The destination port is not read yet: only the service word can name
  // the protocol here, and GetSiteDetails falls back to the port.
  int protocol = PortToProtocol(hit.DestinationPort());
  if (field_shift_ == 0) protocol = ProtocolFromText(ShiftedValue(13));
  hit.SetProtocol(static_cast<uint8_t>(protocol));

  GetUserDetails(hit);
  GetSiteDetails(hit);

  // The size stands at a place of its own, not moved with the fields.
  const std::string_view size = CutAfterChar(Field(21 + size_shift_), '=');
  hit.SetBytesIn(static_cast<uint32_t>(StringToInteger(size)));
  return true;
}

TNetWallFormat::TSide TNetWallFormat::ReadSide(int address_index) {
  const std::string_view address = ShiftedValue(address_index);
  const std::string_view name = ShiftedValue(address_index + 1);
  // A side is three fields in a row: address, name, port. An empty name is replaced by the address
  // text.
  return {name.empty() ? address : name, ParseIP(address),
          StringToInteger(ShiftedValue(address_index + 2))};
}

bool TNetWallFormat::GetUserDetails(THit& hit) {
  const TSide source = ReadSide(7);
  hit.SetSource(source.text);
  hit.SetSourceAddress(source.address);
  hit.SetSourcePort(static_cast<uint16_t>(source.port));
  return true;
}

bool TNetWallFormat::GetSiteDetails(THit& hit) {
  const TSide destination = ReadSide(10);
  hit.SetDestination(destination.text);
  hit.SetDestinationAddress(destination.address);
  hit.SetDestinationPort(static_cast<uint16_t>(destination.port));
  if (hit.Protocol() == kProtocolUnknown) {
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(destination.port)));
  }
  return true;
}

int TNetWallFormat::StatusFromCode(std::string_view text) {
  return BeginsWithText(text, "accept") ? kStatusSuccessful : kStatusFailed;
}

std::string_view TNetWallFormat::DateText() { return CutAfterChar(Field(1), '='); }

TDateTime TNetWallFormat::GetDateTime() {
  const std::string_view value = CutAfterChar(Field(1), '=');
  // Longer values are accepted and only their first 14 characters read; 0 means no date.
  if (value.size() < kNetWallStampDigits) return 0;
  const std::string_view stamp = value.substr(0, kNetWallStampDigits);
  if (!NetWallDigitsOnly(stamp)) return 0;
  // Hours beyond 23 would carry into the next day rather than fail.
  if (NetWallTwoDigits(stamp, 8) > 23 || NetWallTwoDigits(stamp, 10) > 59 ||
      NetWallTwoDigits(stamp, 12) > 59) {
    return 0;
  }
  // "yyyy/mm/dd hh:nn:ss", read by the fixed layout.
  char text[19];
  // "20030312100000" becomes "2003/03/12 10:00:00", which fills all 19 characters with no
  // terminator, so the text is passed on with its length.
  std::size_t at = 0;
  const auto put = [&](std::size_t from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) text[at++] = stamp[from + i];
  };
  put(0, 4);
  text[at++] = '/';
  put(4, 2);
  text[at++] = '/';
  put(6, 2);
  text[at++] = ' ';
  put(8, 2);
  text[at++] = ':';
  put(10, 2);
  text[at++] = ':';
  put(12, 2);
  TDateTime result = 0;
  // Month and day were not range-checked above; a failed read here returns 0 as well.
  if (!TryStrToDateTimeAs(std::string_view(text, at), "Y/M/D", result)) return 0;
  return result;
}
