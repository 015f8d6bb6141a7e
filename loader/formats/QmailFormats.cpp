/*
 * Reads qmail's delivery log in a fixed and a flexible layout, and two virus scanner logs. In the
 * delivery log "new" opens a record, "info" gives size and sender, "starting" adds a recipient
 * under a delivery number, "delivery" gives the outcome and "end" completes the message. Outcome
 * lines name only the number, so TQmailHitManager maps numbers to recipients. Both layouts share
 * these steps and differ in how they find the fields; their ParseLine returns false, as hits leave
 * through Complete. The scanner formats instead map columns and read dates by a fixed layout.
 */
#include "loader/formats/QmailFormats.h"

#include <cmath>
#include <vector>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The scanners' fixed date layout.
constexpr std::string_view kQmailScanDateLayout = "DD/MM/YYYY HH:nn:ss";

// Fields searched for the keyword and for a TAI64N label by the flexible
// format.
constexpr int kQmailKeywordFields = 100;
constexpr int kQmailLabelFields = 10;

// Places of delivery numbers kept for later numbers.
constexpr std::size_t kQmailSparePlaces = 64;

std::string_view QmailTrimAngles(std::string_view text) {
  static const TCharSet kQmailAngles("<>");
  return TrimChars(text, kQmailAngles);
}

// "info" lines write the id as "5:" where "new" lines write "5"; without the trim the two would
// not meet.
std::string_view QmailTrimColons(std::string_view text) {
  static const TCharSet kQmailColons(":");
  return TrimChars(text, kQmailColons);
}

// Whatever lacks "Clear:" counts as blocked, an empty status included.
int QmailScanStatus(std::string_view status) {
  return StringContains(status, "Clear:") ? kStatusSuccessful : kStatusBlocked;
}

}  // namespace

// --- TQmailHitManager ---------------------------------------------------------------

void TQmailHitManager::NoteDelivery(std::string_view number, std::string_view message_id,
                                    TQmailHit& recipient) {
  // A number already in the map is pointed at the new recipient, as a number can come up again
  // later in a log.
  auto found = deliveries_.find(number);
  if (found == deliveries_.end()) {
    // Must come before the new entry is made: that entry would still lack its message and
    // recipient, so the sweep could erase it and leave found dangling.
    SweepDeliveries();
    if (spare_places_.empty()) {
      found = deliveries_.emplace(std::string(number), TDelivery{}).first;
    } else {
      // A spare map node is used again to save an allocation. Its key can be changed because the
      // node is outside the map; its old message and recipient are overwritten below.
      TByNumber::node_type place = std::move(spare_places_.back());
      spare_places_.pop_back();
      place.key().assign(number);
      found = deliveries_.insert(std::move(place)).position;
    }
  }
  found->second.message_id.assign(message_id);
  found->second.recipient = &recipient;
}

TQmailHit* TQmailHitManager::StillOpen(std::string_view number,
                                       const TDelivery& delivery) const {
  // An entry holds if its message is still open, its recipient is among that message's records and
  // that record still bears the number.
  const TSMTPHit* message = Find(delivery.message_id);
  if (!message) return nullptr;
  // Compared by address first: a record that left may have been freed, or
  // taken again for another recipient.
  for (int32_t i = 0; i < message->Count(); ++i) {
    auto* record = static_cast<TQmailHit*>(message->GetRecipientRecord(i));
    if (record == delivery.recipient) {
      // A retried recipient keeps its record but gets a new number. If delivery 12 was deferred
      // and started again as 15, the entry for 12 finds a record labelled 15 and counts as closed.
      return EqualsText(record->DeliveryNumber(), number) ? record : nullptr;
    }
  }
  return nullptr;
}

void TQmailHitManager::Release(TByNumber::iterator place) {
  // The iterator is invalid after this, so callers must not use it again. With 64 spares already
  // kept, the node is freed on return.
  TByNumber::node_type node = deliveries_.extract(place);
  if (spare_places_.size() < kQmailSparePlaces) spare_places_.push_back(std::move(node));
}

TQmailHit* TQmailHitManager::FindByDelivery(std::string_view number) {
  const auto found = deliveries_.find(number);
  if (found == deliveries_.end()) return nullptr;
  TQmailHit* recipient = StillOpen(found->first, found->second);
  // A stale entry is dropped when it is met; a live one stays, as its message's end releases it.
  if (!recipient) Release(found);
  return recipient;
}

void TQmailHitManager::ForgetDeliveries(const TSMTPHit& message) {
  for (int32_t i = 0; i < message.Count(); ++i) {
    const auto* record = static_cast<const TQmailHit*>(message.GetRecipientRecord(i));
    const auto found = deliveries_.find(record->DeliveryNumber());
    // The number may since have passed to another message's recipient; comparing the record keeps
    // that newer entry in place.
    if (found != deliveries_.end() && found->second.recipient == record) Release(found);
  }
}

void TQmailHitManager::SweepDeliveries() {
  // Clears out entries whose messages left without releasing them. With swept_size_ at 0 the first
  // sweep needs 65 entries; if 40 survive it, the next needs 145. Waiting for the map to double
  // keeps the cost per delivery low.
  if (deliveries_.size() <= 2 * swept_size_ + 64) return;
  for (auto place = deliveries_.begin(); place != deliveries_.end();) {
    if (StillOpen(place->first, place->second)) {
      ++place;
    } else {
      place = deliveries_.erase(place);
    }
  }
  swept_size_ = deliveries_.size();
}

// --- qmail ---------------------------------------------------------------------------

TQmailFormat::TQmailFormat() : TMailFieldFormat(MakeRef<TQmailHitManager>()) {
  SetSeparator(" ");
  // The cast holds because Messages() is the manager handed to the base just above; another
  // manager type there would break it.
  deliveries_ = static_cast<TQmailHitManager*>(&Messages());
}

TQmailFormat::TKeyword TQmailFormat::KeywordOf(std::string_view word) {
  static constexpr struct {
    std::string_view word;
    TKeyword keyword;
  } kQmailKeywords[] = {{"new", TKeyword::kNew},
                        {"info", TKeyword::kInfo},
                        {"starting", TKeyword::kStarting},
                        {"delivery", TKeyword::kDelivery},
                        {"end", TKeyword::kEnd}};
  // Whole words are compared, so "ended" is not taken for "end".
  for (const auto& entry : kQmailKeywords) {
    if (EqualsText(word, entry.word)) return entry.keyword;
  }
  return TKeyword::kNone;
}

void TQmailFormat::NewMessage(std::string_view id) {
  // A second "new" for an id still open leaves the data gathered so far untouched.
  if (Messages().Find(id)) return;
  Messages().Obtain(id)->BeginUpdate();
}

void TQmailFormat::MessageInfo(std::string_view id, std::string_view size,
                               std::string_view sender, std::string_view line) {
  TSMTPHit* message = Messages().Find(id);
  // An id without an open record is passed over, as when a log begins in the middle of a message.
  if (!message) return;
  message->BytesConsumed += static_cast<int32_t>(line.size());
  // Raises for a size that is no number; the sender stays as it was.
  message->SizeOut = StringToInteger(size);
  message->SetSender(QmailTrimAngles(sender));
}

void TQmailFormat::StartDelivery(std::string_view id, std::string_view recipient,
                                 std::string_view number, std::string_view line,
                                 std::string_view time, bool tai64n) {
  TSMTPHit* message = Messages().Find(id);
  if (!message) return;
  // Read first: a time that fails leaves the message as it was. A time too
  // far out to be a date reads as 0, which would date the hits 1899.
  const TDateTime started = tai64n ? TAI64NToDateTime(time) : UnixTimeToDateTime(time);
  if (started < 1) FailDate(time);
  message->BytesConsumed += static_cast<int32_t>(line.size());
  auto* record = static_cast<TQmailHit*>(message->AddRecipient(recipient));
  // The number goes on the record and into the map, since StillOpen accepts an entry only while
  // the two agree.
  record->SetDeliveryNumber(number);
  deliveries_->NoteDelivery(number, id, *record);
  // Each attempt overwrites this, so the message keeps the start of its latest delivery.
  message->Start = started;
}

void TQmailFormat::DeliveryResult(std::string_view number, std::string_view result,
                                  std::string_view line) {
  TQmailHit* record = deliveries_->FindByDelivery(number);
  if (!record) return;
  record->BytesConsumed += static_cast<int32_t>(line.size());
  // The recipient's own flag: the message's data copied into every record
  // when it ends leaves it alone. A later attempt of a deferred delivery
  // starts under a new number and sets it again.
  record->RecipientFailed = !EqualsText(result, "success:");
}

void TQmailFormat::EndMessage(std::string_view id, std::string_view line) {
  TSMTPHit* message = Messages().Find(id);
  if (!message) return;
  message->BytesConsumed += static_cast<int32_t>(line.size());
  // Must precede Complete: it walks the message's recipient records, which may be gone afterwards.
  deliveries_->ForgetDeliveries(*message);
  // The flag is false when the sender is empty, either because no "info" line filled it or because
  // it was "<>".
  Complete(*message, id, !message->Sender().empty());
}

bool TQmailFormat::ParseLine(std::string_view line, THit& /*hit*/) {
  SetFieldCount(0);
  Split(line);
  // Places for a line such as "Jan 5 10:00:01 host qmail: 1767607201.5 new msg 5": field 5 is the
  // time, 6 the keyword and 8 the id.
  switch (KeywordOf(Field(6))) {
    case TKeyword::kNew:
      NewMessage(Field(8));
      break;
    case TKeyword::kInfo:
      MessageInfo(QmailTrimColons(Field(8)), Field(10), Field(12), line);
      break;
    case TKeyword::kStarting:
      // The delivery number keeps its colon, as in "1:", both here and on the result line, so the
      // two match untrimmed.
      StartDelivery(Field(10), Field(13), Field(8), line, Field(5), false);
      break;
    case TKeyword::kDelivery:
      DeliveryResult(Field(7), Field(8), line);
      break;
    case TKeyword::kEnd:
      EndMessage(Field(8), line);
      break;
    case TKeyword::kNone:
      break;
  }
  return false;
}

// --- qmail flexible ------------------------------------------------------------------

std::string_view TQmailFlexibleFormat::ValueAfter(std::string_view word) const {
  // The word's first occurrence decides: in "info msg 5: bytes 2048", "bytes" gives "2048". The
  // last field is not tried, as nothing follows it.
  for (int i = 0; i + 1 < FieldCount(); ++i) {
    if (EqualsText(Field(i), word)) return Field(i + 1);
  }
  return {};
}

bool TQmailFlexibleFormat::ParseLine(std::string_view line, THit& /*hit*/) {
  SetFieldCount(0);
  Split(line);
  int at = 0;
  TKeyword keyword = TKeyword::kNone;
  // The first keyword found wins, and at keeps its place for the cases that read fields relative
  // to it.
  for (; at < FieldCount() && at < kQmailKeywordFields; ++at) {
    keyword = KeywordOf(Field(at));
    if (keyword != TKeyword::kNone) break;
  }
  switch (keyword) {
    case TKeyword::kNew:
      NewMessage(ValueAfter("msg"));
      break;
    case TKeyword::kInfo: {
      // Looked for after the keyword: a syslog priority in front of the
      // line ("<22>Jan") begins with "<" too.
      std::string_view sender;
      for (int i = at + 1; i < FieldCount(); ++i) {
        if (Field(i).starts_with('<')) {
          sender = Field(i);
          break;
        }
      }
      MessageInfo(QmailTrimColons(ValueAfter("msg")), ValueAfter("bytes"), sender, line);
      break;
    }
    case TKeyword::kStarting: {
      std::string_view recipient = ValueAfter("local");
      if (recipient.empty()) recipient = ValueAfter("remote");
      int label = 0;
      // A field beginning with "@" among the first ten is taken as a TAI64N label; failing that,
      // the time is the field just before the keyword.
      while (label < FieldCount() && label < kQmailLabelFields && !Field(label).starts_with('@')) {
        ++label;
      }
      const bool tai64n = label < FieldCount() && label < kQmailLabelFields;
      StartDelivery(ValueAfter("msg"), recipient, ValueAfter("delivery"), line,
                    tai64n ? Field(label) : Field(at - 1), tai64n);
      break;
    }
    case TKeyword::kDelivery:
      DeliveryResult(Field(at + 1), Field(at + 2), line);
      break;
    case TKeyword::kEnd:
      EndMessage(ValueAfter("msg"), line);
      break;
    case TKeyword::kNone:
      break;
  }
  return false;
}

// --- qmail Scanlog -------------------------------------------------------------------

TQMailScanLogFormat::TQMailScanLogFormat() {
  SetSeparator("\t");
  // Date and time share the first column, which GetDateTime reads whole.
  SetIndex(TIndexAttribute::Date, 0);
  SetIndex(TIndexAttribute::Time, 0);
  SetIndex(TIndexAttribute::Status, 1);
  SetIndex(TIndexAttribute::SourceSize, 2);
  SetIndex(TIndexAttribute::User, 3);
  SetIndex(TIndexAttribute::Site, 4);
  SetIndex(TIndexAttribute::Resource, 5);
  ComputeHighestIndex();
}

bool TQMailScanLogFormat::Recognise(std::string_view head) {
  return head.find("Clear: ") != std::string_view::npos;
}

// Asks for eight fields, more than the six the table uses.
bool TQMailScanLogFormat::IsValid() { return FieldCount() > 7; }

TDateTime TQMailScanLogFormat::GetDateTime() {
  return StrToDateTimeAs(GetField(TIndexAttribute::Date), kQmailScanDateLayout);
}

int TQMailScanLogFormat::GetStatus() { return QmailScanStatus(GetField(TIndexAttribute::Status)); }

int TQMailScanLogFormat::GetProtocol() { return kProtocolSMTP; }

// --- qmail-scanner -------------------------------------------------------------------

TQMailScanLog2Format::TQMailScanLog2Format() {
  SetSeparator(" ");
  SetIndex(TIndexAttribute::Date, 0);
  SetIndex(TIndexAttribute::Time, 2);
  SetIndex(TIndexAttribute::Status, 5);
  SetIndex(TIndexAttribute::Duration, 6);
  SetIndex(TIndexAttribute::SourceSize, 7);
  SetIndex(TIndexAttribute::User, 8);
  SetIndex(TIndexAttribute::Site, 9);
  SetIndex(TIndexAttribute::Resource, 10);
  ComputeHighestIndex();
}

bool TQMailScanLog2Format::ParseLine(std::string_view line, THit& hit) {
  // Checked before splitting, so lines of other programs in the same syslog give no hit.
  if (!StringContains(line, "qmail-scanner")) return false;
  return inherited::ParseLine(line, hit);
}

// Ten fields are enough, so field 10, the resource, may be missing.
bool TQMailScanLog2Format::IsValid() { return FieldCount() > 9; }

TDateTime TQMailScanLog2Format::GetDateTime() {
  const std::string_view month = Field(0);
  const std::string_view day = Field(1);
  std::size_t at = 0;
  const int month_number = ReadDateToken(month, at);
  // The line has no year, so it is worked out from the month, the day and the input. The text then
  // reads like "5/Jan/2026 10:00:01", day first as the layout wants.
  const int year = SyslogYearOf(month_number, ParseIntDef(day, 0), Input());
  date_text_.assign(day);
  date_text_ += '/';
  date_text_.append(month);
  date_text_ += '/';
  date_text_ += std::to_string(year);
  date_text_ += ' ';
  date_text_.append(Field(2));
  return StrToDateTimeAs(date_text_, kQmailScanDateLayout);
}

int TQMailScanLog2Format::GetStatus() { return QmailScanStatus(GetField(TIndexAttribute::Status)); }

int TQMailScanLog2Format::GetProtocol() { return kProtocolSMTP; }

uint32_t TQMailScanLog2Format::GetDuration() {
  // The field holds seconds with decimals: "0.25" becomes 250. Negative values give 0, and values
  // beyond 32 bits are capped, since casting them would be undefined.
  const double milliseconds = std::round(StringToReal(GetField(TIndexAttribute::Duration)) * 1000.0);
  if (milliseconds <= 0) return 0;
  return milliseconds >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(milliseconds);
}
