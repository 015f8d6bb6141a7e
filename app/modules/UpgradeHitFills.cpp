/*
 * Copies records of three older hit forms into the current THit, with one fill per form and a
 * shared guard for the date-time. The version-3 fill clears the hit itself; the other two write
 * over what the hit holds, so a caller must clear it before the first record.
 */
#include "app/modules/UpgradeHitFills.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/hits/Hits.h"
#include "upgrades/Tallador3Hits.h"
#include "upgrades/Tallador4Hits.h"
#include "upgrades/Tuvo1Hits.h"

namespace {

// The comparison is false for NaN and for negative values, so both become 0 at once. A positive
// value has to be stored before it can be checked, because the calendar test works on the hit's
// own date-time.
void SetUpgradedDateTime(THit& hit, double date_time) {
  hit.SetDateTime(date_time > 0 ? date_time : 0.0);  // NaN too
  if (!hit.HasCalendarDateTime()) hit.SetDateTime(0.0);
}

}  // namespace

void FillHitFromVersion3(const Tallador3Upgrades::TProtocol& record, THit& hit) {
  // Also resets what no line below sets, such as the method and the content offset, which would
  // otherwise carry over from the previous record.
  hit.Clear();
  hit.SetProtocol(record.protocol);
  hit.SetSource(record.user);
  hit.SetSourceAddress(record.user_address);
  hit.SetSourcePort(0);
  hit.SetDestination(record.site);
  hit.SetDestinationAddress(0);
  hit.SetDestinationPort(0);
  SetUpgradedDateTime(hit, record.initiated);
  hit.SetDuration(record.duration);
  hit.SetBytesIn(0);
  hit.SetBytesOut(record.size);
  hit.SetResource(record.resource);
  hit.SetQuery({});
  hit.SetAgent({});
  hit.SetReferer({});
  hit.SetCategory(record.profile);
  hit.SetStatus(record.failed ? 1 : 0);
  hit.SetStatusCode(0);
}

void FillHitFromVersion40(const TTallador4Hit& record, THit& hit) {
  hit.SetProtocol(record.protocol);
  hit.SetSource(record.source);
  hit.SetSourceAddress(record.source_address);
  hit.SetSourcePort(record.source_port);
  hit.SetDestination(record.destination);
  hit.SetDestinationAddress(record.destination_address);
  hit.SetDestinationPort(record.destination_port);
  SetUpgradedDateTime(hit, record.date_time);
  hit.SetDuration(record.duration);
  hit.SetBytesIn(record.bytes_in);
  hit.SetBytesOut(record.bytes_out);
  hit.SetResource(record.resource);
  hit.SetQuery(record.query);
  hit.SetAgent(record.agent);
  hit.SetReferer(record.referrer);
  hit.SetCategory(record.category);
  hit.SetStatus(record.status);
  hit.SetStatusCode(0);
  hit.SetMethod({});
  hit.SetContentOffset(record.content_offset);
}

void FillHitFromTuvo1(const TTuvo1Hit& record, THit& hit) {
  hit.SetProtocol(record.protocol);
  hit.SetSource(record.source);
  hit.SetSourceAddress(record.source_address);
  hit.SetSourcePort(0);
  hit.SetDestination(record.destination);
  hit.SetDestinationAddress(record.destination_address);
  hit.SetDestinationPort(record.destination_port);
  SetUpgradedDateTime(hit, record.date_time);
  hit.SetDuration(record.duration);
  hit.SetBytesIn(0);
  // Capped before the cast, which alone would keep just the low 32 bits: a sum of 4294967301 would
  // become 5, but here it becomes 4294967295.
  hit.SetBytesOut(static_cast<uint32_t>(
      std::min<uint64_t>(record.GetTransferred(), std::numeric_limits<uint32_t>::max())));
  hit.SetResource(record.resource);
  hit.SetQuery(record.query);
  hit.SetAgent(record.agent);
  hit.SetCategory(record.category);
  hit.SetStatus(record.status);
}
