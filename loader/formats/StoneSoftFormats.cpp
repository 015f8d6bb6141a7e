/*
 * Turns one exported firewall row into hit values. Split cuts the row into fields, IsValid decides
 * from the component and event columns whether it counts, and the getters read the same fields by
 * index map or fixed position. IsProtocolAgentRow ties them together: it admits the row, sets the
 * web protocol and supplies the URL.
 */
#include "loader/formats/StoneSoftFormats.h"

#include <initializer_list>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

using StoneGateAttribute = TIndexAttribute;

constexpr int kStoneGateMinFields = 35;
constexpr int kStoneGateComponentField = 3;
constexpr int kStoneGateEventField = 4;
constexpr int kStoneGateUrlField = 33;

}  // namespace

TStoneGateFormat::TStoneGateFormat() {
  SetEmptyValue("");
  SetKeepEmpty(true);
  using A = StoneGateAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Status, 6);
  SetIndex(A::Protocol, 7);
  SetIndex(A::User, 8);
  SetIndex(A::UserIP, 8);
  SetIndex(A::Site, 9);
  SetIndex(A::SiteIP, 9);
  SetIndex(A::UserPort, 10);
  SetIndex(A::SitePort, 11);
  SetIndex(A::Duration, 27);
  SetIndex(A::DestinationSize, 28);
  SetIndex(A::SourceSize, 29);
}

void TStoneGateFormat::Split(std::string_view line) {
  // front() on an empty string is undefined, so an empty separator becomes the NUL character.
  const char separator = Separator().empty() ? '\0' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), true));
}

bool TStoneGateFormat::IsProtocolAgentRow() const {
  return EqualsText(Field(kStoneGateComponentField), "Protocol Agent");
}

bool TStoneGateFormat::IsValid() {
  // Checked first so that columns 3, 4 and 33 exist in an accepted row: 35 fields are indices 0 to
  // 34.
  if (FieldCount() < kStoneGateMinFields) return false;
  const std::string_view event = Field(kStoneGateEventField);
  return EqualsText(event, "Connection closed") ||
         EqualsText(event, "Incomplete connection closed") || IsProtocolAgentRow();
}

TDateTime TStoneGateFormat::GetDateTime() {
  return DateToDateTime(GetField(StoneGateAttribute::Date));
}

int TStoneGateFormat::GetStatus() {
  const std::string_view action = GetField(StoneGateAttribute::Status);
  // The actions that stop a connection, whatever their place in the
  // alphabet: "Deny" sorts before "Discard".
  for (const std::string_view stopped : {"Discard", "Refuse", "Deny", "Terminate"}) {
    if (EqualsText(action, stopped)) return kStatusBlocked;
  }
  // Compares by order, not by word: "Drop" sorts after "Discard" and is blocked, while "Allow" or
  // an empty action sorts before it and goes to StatusFromCode.
  if (StringCompareInsensitive(action, "Discard") > 0) return kStatusBlocked;
  return StatusFromCode(action);
}

int TStoneGateFormat::GetProtocol() {
  if (IsProtocolAgentRow()) return kProtocolHTTP;
  return TCustomFormat::GetProtocol();
}

std::string_view TStoneGateFormat::GetResource() {
  return IsProtocolAgentRow() ? Field(kStoneGateUrlField) : std::string_view();
}
