/*
 * Turns the lines of two gateway logs into hits. The NAT reader learns its columns from heading
 * lines: MapHeading ties names to attributes, and lines led by a digit are read by the latest map,
 * so a heading must come before the data it describes. The proxy reader uses fixed positions, and
 * rebuilds its date from three fields and its addresses from one connection field.
 */
#include "loader/formats/SyGateFormats.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"

namespace {

using A = TIndexAttribute;

bool SyGateBeginsWithDigit(std::string_view line) {
  return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

}  // namespace

TSyGateNATServerFormat::TSyGateNATServerFormat() {
  SetSeparator(",");
  SetKeepEmpty(true);
}

bool TSyGateNATServerFormat::Recognise(std::string_view head) {
  return !head.empty() && head.front() == 'I';
}

void TSyGateNATServerFormat::GetHeaderNames(THeaderNames& names) {
  names.fill({});
  names[static_cast<int>(A::Date)] = "START TIME";
  names[static_cast<int>(A::UserIP)] = "SOURCE IP";
  names[static_cast<int>(A::UserPort)] = "SOURCE PORT";
  names[static_cast<int>(A::Site)] = "DNS NAME";
  names[static_cast<int>(A::SiteIP)] = "DESTINATION IP";
  names[static_cast<int>(A::SitePort)] = "DESTINATION PORT";
  names[static_cast<int>(A::SourceSize)] = "RECEIVED BYTES";
  names[static_cast<int>(A::DestinationSize)] = "SENT BYTES";
  names[static_cast<int>(A::Protocol)] = "PROTOCOL";
}

// The heading goes through the same Split as the data, so a column's place in the heading is its
// index in the lines below it.
void TSyGateNATServerFormat::MapHeading(std::string_view line) {
  SetFieldCount(0);
  Split(line);
  THeaderNames names{};
  GetHeaderNames(names);
  MapFields(names);
}

bool TSyGateNATServerFormat::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  if (SyGateBeginsWithDigit(line)) return false;
  MapHeading(line);
  return true;
}

bool TSyGateNATServerFormat::ParseHeader(std::string_view line) {
  // A line led by a digit is data, not names, so it must not replace the column map.
  if (SyGateBeginsWithDigit(line)) return inherited::ParseHeader(line);
  MapHeading(line);
  return true;
}

bool TSyGateNATServerFormat::IsResumeHeaderLine(std::string_view line) const {
  return !line.empty() && !SyGateBeginsWithDigit(line);
}

void TSyGateNATServerFormat::KeepLaterHeader(std::string_view line) {
  if (TStreamInput* input = Input()) input->SetResumeFields(line);
}

bool TSyGateNATServerFormat::ParseLine(std::string_view line, THit& hit) {
  // A heading can recur among the data. The new one is passed to the input and replaces the map
  // for the lines after it.
  if (!SyGateBeginsWithDigit(line)) {
    KeepLaterHeader(line);
    MapHeading(line);
    return false;
  }
  return TIndexFormat::ParseLine(line, hit);
}

bool TSyGateNATServerFormat::IsValid() { return FieldCount() > 9; }

TDateTime TSyGateNATServerFormat::GetDateTime() {
  const std::string_view text = GetField(A::Date);
  return DateTimeOf(CutAtChar(text, ' '), CutAfterChar(text, ' '));
}

TSyGateProxyFormat::TSyGateProxyFormat() {
  SetSeparator(" ");
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 3);
  SetIndex(A::Protocol, 5);
  SetIndex(A::SourceSize, 7);
  SetIndex(A::Duration, 8);
  SetIndex(A::Site, 9);
}

// Nine fields, indices 0 to 8, are enough, so the site in field 9 may be missing.
bool TSyGateProxyFormat::IsValid() { return FieldCount() > 8; }

TDateTime TSyGateProxyFormat::GetDate() {
  // "Mon Jun 15 10:00:00 2026" gives "15/Jun/2026", the day-first order that the loader sets for
  // its date parser.
  date_text_.assign(Field(2)).append("/").append(Field(1)).append("/").append(Field(4));
  return std::trunc(ParseDate(date_text_));
}

bool TSyGateProxyFormat::GetAddresses(THit& hit) {
  // Whatever the connection field leaves out is none, not the last line's.
  hit.SetSource("");
  hit.SetSourceAddress(0);
  hit.SetSourcePort(0);
  hit.SetDestination(GetField(A::Site));
  hit.SetDestinationAddress(0);
  hit.SetDestinationPort(0);
  hit.SetResource("");
  hit.SetQuery("");
  const std::string_view connection = Field(6);
  const std::size_t arrow = connection.find("--->");
  if (arrow == std::string_view::npos) return true;
  const std::string_view from = connection.substr(0, arrow);
  const std::string_view to = connection.substr(arrow + 4);
  if (ContainsChar(from, ':')) {
    const std::string_view user = CutAtChar(from, ':');
    hit.SetSource(user);
    hit.SetSourceAddress(ParseIP(user));
  }
  if (ContainsChar(to, ':')) {
    hit.SetDestinationAddress(ParseIP(CutAtChar(to, ':')));
    hit.SetDestinationPort(static_cast<uint16_t>(StringToInteger(CutAfterChar(to, ':'))));
  }
  return true;
}
