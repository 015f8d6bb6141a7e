/*
 * Turns the named values of a firewall syslog line into the parts of a hit. Split must run first:
 * it notes whether the line named "service" and "result", and GetProtocol and GetStatus choose
 * their fields by those flags. The site, protocol and method getters fall back from one field to
 * the next when a value is missing or unknown.
 */
#include "loader/formats/WTSyslogFormats.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// A name's position is its field number, so the order must agree with the field constants:
// "src_port" is entry 12, counted from 0, as kSourcePortField says.
constexpr std::string_view kWTNames[] = {
    "time", "user", "src",      "dstname",  "dst",      "arg",   "result", "service",    "op",
    "rcvd", "sent", "duration", "src_port", "dst_port", "proto", "agent",  "cat_action", "ref"};

bool WTBeginsWithDigit(std::string_view text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

}  // namespace

TWTSyslogFormat::TWTSyslogFormat() { InitNameTable(); }

void TWTSyslogFormat::InitNameTable() { SetNameTable(kWTNames); }

void TWTSyslogFormat::Split(std::string_view line) {
  TKiwiSyslogFormat::Split(line);
  has_service_ = Named(kServiceField);
  has_result_ = Named(kResultField);
}

bool TWTSyslogFormat::IsValid() { return FieldCount() >= 7 && !Field(kTimeField).empty(); }

bool TWTSyslogFormat::GetUserDetails(THit& hit) {
  TKiwiSyslogFormat::GetUserDetails(hit);
  const std::string_view port = Field(kSourcePortField);
  if (!port.empty()) hit.SetSourcePort(static_cast<uint16_t>(StringToInteger(port)));
  return true;
}

bool TWTSyslogFormat::GetSiteDetails(THit& hit) {
  TKiwiSyslogFormat::GetSiteDetails(hit);
  GetUnspecified(unspecified_);
  // Each fallback runs only while the destination still equals the unspecified text, so a site
  // found earlier keeps its URL and resource.
  if (hit.Destination() == unspecified_) hit.ApplyURL(Field(kDestField));
  if (hit.Destination() == unspecified_) {
    hit.ApplyURL(Field(kSiteField));
    hit.SetResource(Field(kURLField));
  }
  const std::string_view port = Field(kDestPortField);
  if (!port.empty()) hit.SetDestinationPort(static_cast<uint16_t>(StringToInteger(port)));
  // The port must be set before this step, because an unknown protocol is derived from it.
  if (hit.Protocol() == kProtocolUnknown) {
    const int protocol = PortToProtocol(hit.DestinationPort());
    hit.SetProtocol(static_cast<uint8_t>(protocol == kProtocolUnknown ? kProtocolHTTP : protocol));
  }
  return true;
}

TDateTime TWTSyslogFormat::GetDateTime() {
  const std::string_view time = Field(kTimeField);
  if (time.empty()) return 0;
  const std::size_t blank = time.find(' ');
  const std::string_view date = time.substr(0, blank);
  const std::string_view clock =
      blank == std::string_view::npos ? std::string_view() : time.substr(blank + 1);
  // Truncation drops any time of day in the parsed date, so that only the clock text adds one.
  const double days = std::trunc(ParseDate(date));
  return days + StrToTimeOfDay(clock) - TimeOffset();
}

int TWTSyslogFormat::GetStatus() {
  return StatusFromCode(Field(has_result_ ? kResultField : kActionField));
}

int TWTSyslogFormat::ProtocolOfServicePort(std::string_view service, bool strict) {
  const std::size_t slash = service.find('/');
  if (slash == std::string_view::npos) return kProtocolUnknown;
  const std::string_view before = service.substr(0, slash);
  const std::string_view after = service.substr(slash + 1);
  const auto port = [this, strict](std::string_view text) {
    return strict ? StringToInteger(text) : ParseInt(text);
  };
  // "udp/53" begins with a letter and has a digit after the slash, so 53 is looked up; "53/udp"
  // fails this test and takes the next.
  if (!WTBeginsWithDigit(service) && WTBeginsWithDigit(after)) return PortToProtocol(port(after));
  if (WTBeginsWithDigit(service)) return PortToProtocol(port(before));
  return kProtocolUnknown;
}

int TWTSyslogFormat::GetProtocol() {
  const std::string_view service = Field(kServiceField);
  int protocol = ProtocolFromWord(service);
  // The flag guards the "dst_port" lookup too: a line that names no "service" goes straight to the
  // "proto" word.
  if (has_service_ && protocol == kProtocolUnknown) {
    protocol = ProtocolOfServicePort(service, false);
    const std::string_view port = Field(kDestPortField);
    if (protocol == kProtocolUnknown && !port.empty()) {
      protocol = PortToProtocol(StringToInteger(port));
    }
  }
  if (protocol == kProtocolUnknown) protocol = ProtocolFromWord(Field(kWordField));
  return protocol;
}

std::string_view TWTSyslogFormat::GetHTTPMethod() {
  const std::string_view method = Field(kMethodField);
  if (!method.empty()) return method;
  GetUnspecified(unspecified_);
  // The returned view points into the member, so it holds only until unspecified_ is next written,
  // as GetSiteDetails does.
  return unspecified_;
}
