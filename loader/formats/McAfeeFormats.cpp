/*
 * Turns a report of several lines per message into one mail hit per recipient. ParseLine gathers
 * the lines into the record's fields; the empty line after them fills the hit and moves the
 * recipients to pending_, which ReadHitCounted drains before it reads on. The record lives in the
 * object between calls and is cleared by the next date line, an empty line or Reset.
 */
#include "loader/formats/McAfeeFormats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/streams/AdvTextAdapters.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

const TCharSet& WebShieldEventTrim() {
  static const TCharSet kTrim(" :");
  return kTrim;
}

const TCharSet& WebShieldAddressTrim() {
  static const TCharSet kTrim(" ,<>");
  return kTrim;
}

const TCharSet& WebShieldBlanks() {
  static const TCharSet kTrim(" ");
  return kTrim;
}

// The rest of the line after `prefix` when the line begins with it (exact
// case).
bool WebShieldDetail(std::string_view line, std::string_view prefix, std::string_view& rest) {
  if (!line.starts_with(prefix)) return false;
  rest = line.substr(prefix.size());
  return true;
}

}  // namespace

bool TMcAfeeWebShieldSMTP::Recognise(std::string_view head) {
  return StringContains(head, "service Log Open");
}

void TMcAfeeWebShieldSMTP::Open() {
  inherited::Open();
  Reader()->SetTrimLeft(false);
  SetSkipEmptyLines(false);
}

void TMcAfeeWebShieldSMTP::Reset() {
  ResetRecord();
  pending_.Clear();
  inherited::Reset();
}

void TMcAfeeWebShieldSMTP::ResetRecord() {
  date_time_ = 0;
  event_.clear();
  sender_.clear();
  sender_address_ = 0;
  size_ = 0;
  recipients_.Clear();
  record_bytes_ = 0;
}

bool TMcAfeeWebShieldSMTP::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (pending_.Next(hit, bytes)) return true;
  // ParseLine returns false even when it ends a record, so pending_ is tested again to give the
  // first recipient in this same call.
  const bool given = inherited::ReadHitCounted(hit, bytes);
  if (!pending_.HasPending()) return given;
  return pending_.Next(hit, bytes);
}

bool TMcAfeeWebShieldSMTP::More() { return pending_.HasPending() || inherited::More(); }

bool TMcAfeeWebShieldSMTP::ParseLine(std::string_view line, THit& hit) {
  if (StringContains(line, "service Log Open") || StringContains(line, "service Log Close")) {
    return false;
  }
  // Counted before the test for an empty line, so the closing line adds its 2 as well: lines of 24
  // and 14 characters and the empty one make 26 + 16 + 2 = 44.
  record_bytes_ += static_cast<int64_t>(line.size()) + 2;
  if (line.empty()) {
    // A record whose date line did not read gives no hit (its issue was
    // given at that line).
    if (!event_.empty() && recipients_.HasPending() && date_time_ != 0) {
      hit.Clear();
      hit.SetDateTime(date_time_);
      hit.SetSource(sender_);
      hit.SetSourceAddress(sender_address_);
      hit.SetBytesIn(static_cast<uint32_t>(
          std::clamp<int64_t>(size_, 0, std::numeric_limits<uint32_t>::max())));
      hit.SetProtocol(kProtocolSMTP);
      hit.SetStatus(event_ == "SENT" || event_ == "RECEIVED" ? kStatusSuccessful : kStatusFailed);
      // What pending_ held goes to recipients_, which ResetRecord clears below.
      std::swap(pending_, recipients_);
      pending_.Hold(hit, record_bytes_);
    }
    ResetRecord();
    return false;
  }
  if (line.front() != ' ' && line.front() != '\t') {
    // A line starting at the margin drops any unfinished record. The reset precedes the date, so a
    // date that raises leaves date_time_ at 0.
    ResetRecord();
    // The reset wiped the count, so this line is counted anew.
    record_bytes_ = static_cast<int64_t>(line.size()) + 2;
    const TDateTime date_time = AscTimeToDateTime(line);
    // A date within a day of date-time 0 would open a period on 1899-12-30.
    if (std::fabs(date_time) < 1) FailDate(line);
    date_time_ = date_time;
    return false;
  }
  std::string_view rest;
  if (WebShieldDetail(line, "   MAIL ", rest)) {
    event_.assign(TrimChars(rest, WebShieldEventTrim()));
  } else if (WebShieldDetail(line, "\tReceived from IP address: ", rest) ||
             WebShieldDetail(line, "\tReceived from IP Address: ", rest)) {
    sender_address_ =
        ParseIP(TrimChars(CutAtChar(TrimChars(rest, WebShieldBlanks()), '('), WebShieldBlanks()));
  } else if (WebShieldDetail(line, "\tSender: ", rest) ||
             WebShieldDetail(line, "\tSupposed sender: ", rest)) {
    sender_.assign(TrimChars(rest, WebShieldAddressTrim()));
  } else if (WebShieldDetail(line, "\tRecipient list: ", rest)) {
    recipients_.Clear();
    while (!rest.empty()) recipients_.Add(TrimChars(NextToken(rest, ' '), WebShieldAddressTrim()));
  } else if (WebShieldDetail(line, "\tSize: ", rest)) {
    size_ = StringToInt64(CutAtChar(TrimChars(rest, WebShieldBlanks()), ' '));
  }
  return false;
}
