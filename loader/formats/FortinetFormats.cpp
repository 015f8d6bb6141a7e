#include "loader/formats/FortinetFormats.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogPriorities.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"

namespace {

// The prefix a relay puts before the device's message.
constexpr std::string_view kFortinetRelayPrefix = "WTSyslog[";

// The actions of later firmware that end a connection the firewall let
// through (the security profiles write "pass" for what they let by), and
// those that stop one.
constexpr std::string_view kFortinetPassedActions[] = {
    "accept", "close", "timeout", "client-rst", "server-rst", "passthrough", "pass"};
constexpr std::string_view kFortinetStoppedActions[] = {"deny", "block", "blocked", "dropped"};

bool FortinetActionIn(std::string_view action, std::span<const std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [action](std::string_view word) { return EqualsText(action, word); });
}

// A byte count of later firmware: a session may pass more than 2 GB, so the
// count is read wide and kept within what a hit holds; raises for a value
// that is no integer.
uint32_t FortinetByteCount(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<uint32_t>(
      std::clamp<int64_t>(StringToInt64(text), 0, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

bool TFortinetFormat::ParseLine(std::string_view line, THit& hit) {
  accepted_ = WordContains(line, "status=accept");
  return TGnatboxFormat::ParseLine(line, hit);
}

void TFortinetFormat::Split(std::string_view line) {
  line = WithoutSyslogPriority(line);
  if (WordBeginsNoCase(line, kFortinetRelayPrefix)) line.remove_prefix(kFortinetRelayPrefix.size());
  // The comma belongs to this line alone: the next line may come from
  // another writer of the same log.
  if (!WordContains(line, "\"date=")) {
    TGnatboxFormat::Split(line);
    return;
  }
  const std::string own(Separator());
  SetSeparator(",");
  TGnatboxFormat::Split(line);
  SetSeparator(own);
}

bool TFortinetFormat::GetAddresses(THit& hit) {
  std::string_view source = ValueOf("src=");
  if (source.empty()) source = ValueOf("srcip=");
  std::string_view destination = ValueOf("dst=");
  if (destination.empty()) destination = ValueOf("dstip=");
  const bool found = ReadAddresses(hit, source, destination);
  if (hit.Resource().empty() || WordContains(hit.Destination(), "N/A")) {
    const std::string_view host = ValueOf("hostname=");
    const std::string_view url = ValueOf("url=");
    // A line naming neither keeps the destination the addresses gave.
    if (!host.empty() || !url.empty()) {
      url_.assign(host);
      url_ += url;
      hit.ApplyURL(url_);
    }
  }
  return found;
}

bool TFortinetFormat::GetSizes(THit& hit) {
  TGnatboxFormat::GetSizes(hit);
  if (hit.BytesOut() == 0) hit.SetBytesOut(FortinetByteCount(ValueOf("sentbyte=")));
  if (hit.BytesIn() == 0) hit.SetBytesIn(FortinetByteCount(ValueOf("rcvdbyte=")));
  return true;
}

TDateTime TFortinetFormat::GetDateTime() {
  const std::string_view date = ValueOf("date=");
  const std::string_view time = ValueOf("time=");
  if (date.empty() || time.empty()) {
    date_time_.clear();
    return TGnatboxFormat::GetDateTime();
  }
  date_time_.assign(date);
  date_time_ += ' ';
  date_time_ += time;
  return LooseDateTime(date_time_);
}

std::string_view TFortinetFormat::DateText() {
  return date_time_.empty() ? TGnatboxFormat::DateText() : std::string_view(date_time_);
}

int TFortinetFormat::GetStatus() {
  // Later firmware has no status word: every one of its lines would be
  // Blocked by the status alone.
  if (ValueOf("status=").empty()) {
    const std::string_view action = ValueOf("action=");
    if (FortinetActionIn(action, kFortinetPassedActions)) return kStatusSuccessful;
    if (FortinetActionIn(action, kFortinetStoppedActions)) return kStatusBlocked;
  }
  return accepted_ ? kStatusSuccessful : kStatusBlocked;
}

int TFortinetFormat::GetProtocol() {
  for (const std::string_view name : {"dstport=", "dst_port=", "dport="}) {
    const std::string_view port = ValueOf(name);
    if (!port.empty()) return PortToProtocol(GnatboxInteger(port));
  }
  return kProtocolHTTP;
}

std::string_view TFortinetFormat::GetProfile() { return ValueOf("cat_desc="); }
