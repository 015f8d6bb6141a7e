/*
 * Turns message tracking lines into mail hits, using three formats that keep state between lines.
 * The 5.5 format reads a message line, remembers its data and pairs it with the recipient lines
 * that follow; the 2000 format takes one event per line. Both ask a shared table, through
 * TMicrosoftExchangeTables, whether a recipient was already counted for a message id, and that
 * table forgets its oldest messages once full. The 2007 format does without the table: it queues
 * the recipients of a line and hands them out on later reads. Lending tables and opening the
 * format come before reading, since Open also rearms the warning about forgotten messages.
 */
#include "loader/formats/MicrosoftExchangeFormats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr std::string_view kExchangeUnspecified = "<Unspecified>";
constexpr int kExchange55MessageFields = 12;

// The text after the last "=" of a directory name ("/o=Corp/cn=Ann").
std::string_view ExchangeDirectoryName(std::string_view text) {
  const std::size_t equals = text.rfind('=');
  // A text without "=" comes back whole, while one ending in "=" gives an empty name.
  return equals == std::string_view::npos ? text : text.substr(equals + 1);
}

// A 5.5 sender or recipient as an address: directory names by their last
// component, X.400 texts by their mailbox, others up to the first blank.
std::string_view ExchangeAddressOf(std::string_view text, std::string& scratch) {
  // The result views either the given text or the scratch string, so both must outlive its use.
  // The slash test comes first, because a directory name may also contain "C=".
  if (text.starts_with('/')) return ExchangeDirectoryName(text);
  if (StringContains(text, "C=")) {
    scratch = X400ToAddress(text);
    return scratch;
  }
  return CutAtChar(text, ' ');
}

}  // namespace

std::string X400ToAddress(std::string_view text) {
  static const TCharSet kExchangeSemicolons(";");
  const std::string_view last = TrimChars(ExchangeDirectoryName(text), kExchangeSemicolons);
  return StringReplace(StringReplace(last, "(a)", "@", true), "(u)", "_", true);
}

// --- Codes and message tables ------------------------------------------------------

TMicrosoftExchangeCodes::TMicrosoftExchangeCodes() {
  SetSorted(true);
  SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
}

TMicrosoftExchangeMessage::TMicrosoftExchangeMessage() : users_(MakeRef<TAdvStrings>()) {
  users_->SetSorted(true);
  users_->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
}

void TMicrosoftExchangeMessage::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Users").DefineObject(users_);
  // The field may leave no list behind, yet Users() dereferences it unchecked, so an empty one is
  // made with the same order and duplicate rules as in the constructor.
  if (!users_) {
    users_ = MakeRef<TAdvStrings>();
    users_->SetSorted(true);
    users_->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  }
}

void TMicrosoftExchangeMessage::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TMicrosoftExchangeMessage>(source)) {
    users_->Assign(other->users_.get());
  }
}

bool TMicrosoftExchangeTable::AddMessageUser(std::string_view message_id, std::string_view user) {
  auto* message = Message(message_id);
  // Room is made before the new message is created, so the new one cannot be the one forgotten.
  // With a capacity of 2 and two messages held, one is dropped and the new one brings the count
  // back to 2.
  if (!message) {
    while (Count() >= capacity_ && oldest_) DropOldest();
    message = static_cast<TMicrosoftExchangeMessage*>(Force(message_id));
    LinkNewest(*message);
  }
  TAdvStrings& users = message->Users();
  int32_t index = 0;
  // Find also leaves in the index the place where a missing user belongs; inserting there keeps
  // the list sorted, which later searches rely on.
  if (users.Find(user, index)) return false;
  users.Insert(index, user);
  return true;
}

void TMicrosoftExchangeTable::SetMessageCapacity(int32_t capacity) {
  // A capacity of zero or less becomes 1, so the message just added always has a place.
  capacity_ = std::max(capacity, 1);
  TrimToCapacity();
}

void TMicrosoftExchangeTable::Clear() {
  // The list ends are forgotten before the base releases the messages, so they never point at
  // freed ones.
  oldest_ = newest_ = nullptr;
  inherited::Clear();
}

void TMicrosoftExchangeTable::Insert(TAdvHashable* item) {
  auto* message = AdvCast<TMicrosoftExchangeMessage>(item);
  inherited::Insert(item);
  // Refused items raise above; an accepted one is the newest.
  if (message) LinkNewest(*message);
}

void TMicrosoftExchangeTable::Remove(const TAdvHashable* item) {
  // Unlinking needs the stored message's neighbours, so it comes before the base removes the item.
  // The stored object is looked up because the argument may be another object with the same key.
  if (auto* stored = static_cast<TMicrosoftExchangeMessage*>(Get(item))) Unlink(*stored);
  inherited::Remove(item);
}

void TMicrosoftExchangeTable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TMicrosoftExchangeTable>(source)) {
    // The source's capacity is taken over before trimming; trimming first would apply this table's
    // old limit to the copied messages.
    capacity_ = other->capacity_;
  }
  TrimToCapacity();
}

void TMicrosoftExchangeTable::Load(TAdvFiler& filer) {
  Clear();
  // Insert does not enforce the capacity, so a stored table may exceed it while loading and is cut
  // back afterwards, oldest first.
  inherited::Load(filer);
  TrimToCapacity();
}

void TMicrosoftExchangeTable::Unlink(TMicrosoftExchangeMessage& message) {
  // Both neighbours are null for an unlinked message and also for the only one in the list;
  // comparing with oldest_ tells them apart. Without this test an unlinked message would set both
  // list ends to null and lose the whole chain. Otherwise, taking B out of A, B, C joins A and C
  // directly.
  if (message.older_ == nullptr && message.newer_ == nullptr && oldest_ != &message) return;
  (message.older_ ? message.older_->newer_ : oldest_) = message.newer_;
  (message.newer_ ? message.newer_->older_ : newest_) = message.older_;
  message.older_ = message.newer_ = nullptr;
}

void TMicrosoftExchangeTable::LinkNewest(TMicrosoftExchangeMessage& message) {
  message.older_ = newest_;
  message.newer_ = nullptr;
  // The former newest message must point forward to this one, or dropping from the old end could
  // not walk on to it.
  if (newest_) newest_->newer_ = &message;
  newest_ = &message;
  if (!oldest_) oldest_ = &message;
}

void TMicrosoftExchangeTable::DropOldest() {
  TMicrosoftExchangeMessage* oldest = oldest_;
  if (!oldest) return;
  // The id is copied before the deletion, because the message's own name goes away with it; the
  // copy also serves the warning later.
  last_dropped_ = oldest->Name();
  ++dropped_;
  Delete(last_dropped_);
}

// Here the test is "greater than", as no message is about to be added: a table holding exactly its
// capacity stays untouched.
void TMicrosoftExchangeTable::TrimToCapacity() {
  while (Count() > capacity_ && oldest_) DropOldest();
}

void RegisterMicrosoftExchangeClasses(TAdvFactory& factory) {
  factory.Register(&TMicrosoftExchangeCodes::ClassInfo());
  factory.Register(&TMicrosoftExchangeMessage::ClassInfo());
  factory.Register(&TMicrosoftExchangeTable::ClassInfo());
}

// --- The tables a format uses ----------------------------------------------------------

TMicrosoftExchangeTable& TMicrosoftExchangeTables::Messages() {
  // The table is made on first use, so a format works without a lender and one that is lent a
  // table makes none of its own.
  if (!messages_) messages_ = MakeRef<TMicrosoftExchangeTable>();
  return *messages_;
}

TMicrosoftExchangeCodes& TMicrosoftExchangeTables::Codes() {
  if (!codes_) codes_ = MakeRef<TMicrosoftExchangeCodes>();
  return *codes_;
}

void TMicrosoftExchangeTables::Lend(TMicrosoftExchangeTable* messages,
                                    TMicrosoftExchangeCodes* codes) {
  // Lending replaces tables made earlier by Messages() or Codes(); recipients counted in those no
  // longer matter, so lend before the first line is read.
  messages_ = TRef<TMicrosoftExchangeTable>::Linked(messages);
  codes_ = TRef<TMicrosoftExchangeCodes>::Linked(codes);
}

bool TMicrosoftExchangeTables::AddMessageUser(TTextFormat& format, std::string_view message_id,
                                              std::string_view user) {
  TMicrosoftExchangeTable& messages = Messages();
  // Comparing the count before and after shows whether this very call forgot a message, whatever
  // was dropped earlier by another user of the same table.
  const int64_t dropped = messages.DroppedCount();
  const bool added = messages.AddMessageUser(message_id, user);
  if (messages.DroppedCount() != dropped && !warned_) {
    warned_ = true;
    format.Warning("Exchange message '" + messages.LastDropped() +
                       "' and older ones forgotten: more than " +
                       std::to_string(messages.MessageCapacity()) +
                       " messages are kept; their recipients may be counted again",
                   2);
  }
  return added;
}

// --- TMicrosoftExchange55Format -------------------------------------------------------

TMicrosoftExchange55Format::TMicrosoftExchange55Format() {
  SetSeparator("\t");
  SetKeepEmpty(true);
}

bool TMicrosoftExchange55Format::Recognise(std::string_view head) {
  return !head.empty() && (head.front() == 'C' || head.front() == 'c');
}

void TMicrosoftExchange55Format::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Recipients").DefineInteger(recipients_);
  filer.Field("Valid").DefineBoolean(valid_);
  filer.Field("Source").DefineShortString(source_);
  // The filer takes a signed integer, so the address passes through one in both directions:
  // 3232235521 is handled as -1062731775 and converts back unchanged.
  auto source_ip = static_cast<int32_t>(source_ip_);
  filer.Field("SourceIP").DefineInteger(source_ip);
  source_ip_ = static_cast<uint32_t>(source_ip);
  filer.Field("Initiated").DefineReal(initiated_);
  filer.Field("Duration").DefineCardinal(duration_);
  filer.Field("Size").DefineCardinal(size_);
  filer.Field("MessageID").DefineString(message_id_);
}

void TMicrosoftExchange55Format::Reset() {
  inherited::Reset();
  // With no recipients expected, the next line is read as a message line. The sender, size and
  // date may keep old values, since valid_ guards their use.
  recipients_ = 0;
  message_id_.clear();
  valid_ = false;
}

void TMicrosoftExchange55Format::Open() {
  inherited::Open();
  tables_.Rearm();
}

bool TMicrosoftExchange55Format::ParseLine(std::string_view line, THit& hit) {
  if (recipients_ > 0) {
    // Counted down even when the message does not count, so its recipient lines are consumed and
    // not mistaken for message lines. After a count of 2, the third line is a message line again.
    --recipients_;
    return valid_ && ParseRecipient(line, hit);
  }
  // Empty columns are kept because the fields are read by fixed position.
  SetFieldCount(SplitFields(line, '\t', GetFields(), true));
  const int count = FieldCount();
  // Lines of one or two fields pass without a warning; only three to eleven fields look like a
  // message line cut short.
  if (count >= 3 && count < kExchange55MessageFields) {
    Warning("Found only " + std::to_string(count) + " fields, was expecting at least " +
                std::to_string(kExchange55MessageFields),
            2);
    return false;
  }
  if (count >= kExchange55MessageFields && BeginsWithText(Field(0), "C=")) StartMessage();
  return false;
}

void TMicrosoftExchange55Format::StartMessage() {
  // Nothing of the message counts until all of it was read: a date that
  // cannot be read leaves its recipient lines consumed without hits,
  // rather than given the previous message's data.
  valid_ = false;
  const std::string_view message_id = Field(0);
  bool counts = Tables().Codes().Exists(Field(1));
  // A message already in the table is skipped as a whole: its recipient lines are consumed without
  // asking about each one.
  if (counts && Tables().Messages().Message(message_id)) {
    counts = false;
    message_id_.clear();
  }
  // Read before the early return, since the recipient lines of a message that does not count must
  // be skipped too. Text that is no number gives 0, and then no recipient lines are expected.
  recipients_ = ParseIntDef(Field(12), 0);
  if (!counts) return;
  const TDateTime initiated = DateToDateTime(Field(2));
  // The id, sender and sizes are copied into members because the fields view the current line,
  // while the recipients arrive on later ones.
  message_id_.assign(message_id);
  const std::string_view sender = Field(6);
  if (sender.empty()) {
    source_.assign(kExchangeUnspecified);
  } else if (sender.starts_with('/')) {
    source_.assign(ExchangeDirectoryName(sender));
  } else if (StringContains(sender, "C=")) {
    source_ = X400ToAddress(sender);
  } else if (const std::size_t smtp = sender.find("SMTP="); smtp != std::string_view::npos) {
    source_.assign(sender.substr(smtp + 5));
  } else {
    source_.assign(CutAtChar(sender, ' '));
  }
  source_ip_ = StringToIP(source_);
  size_ = static_cast<uint32_t>(ParseIntDef(Field(8), 0));
  // Held in 64 bits so that the conversion to milliseconds cannot overflow: 4294967 seconds still
  // fit, 4294968 are capped at 4294967295 milliseconds.
  const int64_t seconds = ParseIntDef(Field(9), 0);
  duration_ = static_cast<uint32_t>(
      std::min<int64_t>(seconds * 1000, std::numeric_limits<uint32_t>::max()));
  initiated_ = initiated;
  valid_ = true;
}

bool TMicrosoftExchange55Format::ParseRecipient(std::string_view line, THit& hit) {
  const std::string_view recipient = ExchangeAddressOf(CutAtChar(line, '\t'), recipient_);
  // Asked before the hit is touched, so a recipient counted earlier leaves the hit as it was. An
  // empty recipient is counted under the empty text and only shown as unspecified, so several in
  // one message give one hit.
  if (!Tables().AddMessageUser(*this, message_id_, recipient)) return false;
  hit.Clear();
  hit.SetDestination(recipient.empty() ? kExchangeUnspecified : recipient);
  hit.SetResource(kExchangeUnspecified);
  hit.SetSource(source_);
  hit.SetSourceAddress(source_ip_);
  hit.SetBytesIn(0);
  hit.SetBytesOut(size_);
  hit.SetDuration(duration_);
  hit.SetDateTime(initiated_);
  hit.SetProtocol(kProtocolSMTP);
  hit.SetStatus(kStatusSuccessful);
  return true;
}

// --- TMicrosoftExchange2KFormat -------------------------------------------------------

TMicrosoftExchange2KFormat::TMicrosoftExchange2KFormat() {
  SetSeparator("\t");
  SetEmptyValue("-");
  SetKeepEmpty(true);
  SetIndex(TIndexAttribute::Date, 0);
  SetIndex(TIndexAttribute::Time, 1);
  SetIndex(TIndexAttribute::UserIP, 2);
  SetIndex(TIndexAttribute::SiteIP, 6);
  SetIndex(TIndexAttribute::Site, 7);
  SetIndex(TIndexAttribute::Action, 8);
  SetIndex(TIndexAttribute::DestinationSize, 12);
  SetIndex(TIndexAttribute::Resource, 18);
  SetIndex(TIndexAttribute::User, 19);
}

void TMicrosoftExchange2KFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TMicrosoftExchange2KFormat>(source)) {
    // Only the field positions are copied; the tables and the warning state stay those of this
    // format.
    host_index_ = other->host_index_;
    message_index_ = other->message_index_;
  }
}

void TMicrosoftExchange2KFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Host").DefineInteger(host_index_);
  filer.Field("Message").DefineInteger(message_index_);
}

void TMicrosoftExchange2KFormat::Open() {
  inherited::Open();
  tables_.Rearm();
}

bool TMicrosoftExchange2KFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.starts_with('#')) return false;
  return inherited::ParseLine(line, hit);
}

bool TMicrosoftExchange2KFormat::IsValid() {
  // The base test must come first, because the check below records the recipient: a line refused
  // afterwards would still use up its one count.
  if (!inherited::IsValid()) return false;
  const std::string_view code = GetField(TIndexAttribute::Action);
  if (EqualsText(code, "1020") || EqualsText(code, "1023")) {
    // Asking changes the table, so a second call for the same line answers false. A 1020 event for
    // a message and recipient counts, and a later 1023 for the same pair does not. These two codes
    // are not looked up in the code list.
    return Tables().AddMessageUser(*this, Field(message_index_), GetField(TIndexAttribute::Site));
  }
  return Tables().Codes().Exists(code);
}

bool TMicrosoftExchange2KFormat::IsPresent(std::string_view text) const {
  return inherited::IsPresent(text) && !EqualsText(text, "<>");
}

int TMicrosoftExchange2KFormat::GetProtocol() { return kProtocolSMTP; }

std::string_view TMicrosoftExchange2KFormat::GetUser() {
  const std::string_view sender = GetField(TIndexAttribute::User);
  return IsPresent(sender) ? sender : Field(host_index_);
}

// --- TMicrosoftExchange2007Format -----------------------------------------------------

TMicrosoftExchange2007Format::TMicrosoftExchange2007Format() {
  SetSeparator(",");
  SetKeepEmpty(true);
}

bool TMicrosoftExchange2007Format::Recognise(std::string_view head) {
  return StringContains(head, "#Software: Microsoft Exchange Server") &&
         StringContains(head, "#Version: 8.");
}

void TMicrosoftExchange2007Format::Open() {
  inherited::Open();
  last_day_.Forget();
}

bool TMicrosoftExchange2007Format::ReadHitCounted(THit& hit, int64_t& bytes) {
  // Waiting recipients come out before another line is read. A line naming "a@x;b@y" makes this
  // call return false while its hit is held; the next two calls give a@x and b@y.
  if (pending_.Next(hit, bytes)) return true;
  const bool given = inherited::ReadHitCounted(hit, bytes);
  if (pending_.HasPending()) pending_.Hold(hit, bytes);
  return given;
}

// Recipients may still wait after the last line was read, so the base's answer alone would lose
// them.
bool TMicrosoftExchange2007Format::More() { return pending_.HasPending() || inherited::More(); }

bool TMicrosoftExchange2007Format::ParseLine(std::string_view line, THit& hit) {
  if (IsCommentLine(line)) return inherited::ParseLine(line, hit);
  // Both are cleared for each data line, so neither an earlier line's list mark nor its
  // destination carries over into the hit that may be held.
  several_ = false;
  hit.SetDestination({});
  try {
    const bool given = inherited::ParseLine(line, hit);
    if (given && several_) return false;
    // Recipients of a line that gave no hit are not handed out.
    if (!given) pending_.Clear();
    return given;
  } catch (...) {
    // Recipients queued before the failure would otherwise be handed out on the next read with a
    // hit that is not theirs.
    pending_.Clear();
    throw;
  }
}

void TMicrosoftExchange2007Format::Split(std::string_view line) {
  SetFieldCount(SplitQuotedFields(line, ',', GetFields(), true));
  // Noted once here for IsValid and both size getters, which depend on Split having run for the
  // current line.
  send_ = EqualsText(GetField(TIndexAttribute::Action), "SEND");
}

bool TMicrosoftExchange2007Format::IsValid() {
  // Positions count from 0, so a highest mapped position of 8 needs at least nine fields.
  if (FieldCount() <= HighestIndex()) return false;
  const std::string_view action = GetField(TIndexAttribute::Action);
  return send_ || EqualsText(action, "DELIVER");
}

TDateTime TMicrosoftExchange2007Format::GetDateTime() {
  static const TCharSet kExchangeZulu("z");
  const std::string_view text = GetField(TIndexAttribute::Date);
  const std::string_view date = CutAtChar(text, 'T');
  const std::string_view time = TrimChars(CutAfterChar(text, 'T'), kExchangeZulu);
  TDateTime day = 0;
  if (!last_day_.Find(date, {}, day)) {
    // The day is kept without time or offset, so lines with the same date text can share it; the
    // offset is applied to the full sum below.
    day = std::trunc(ParseDate(date));
    last_day_.Keep(date, {}, day);
  }
  const double fraction = ParseTime(time);
  // Only the part below one day is added, as 1 stands for a whole day: 2.25 adds 0.25, which is
  // 06:00.
  return AdjustDateTime(day + (fraction - std::floor(fraction)));
}

int TMicrosoftExchange2007Format::GetStatus() {
  static const TCharSet kExchangeQuotes("'");
  const std::string_view status = TrimChars(GetField(TIndexAttribute::Status), kExchangeQuotes);
  // The quotes go first because only the first character decides: "'550 5.1.1 unknown'" is failed,
  // while an empty status counts as successful. A line with several recipients has one status for
  // all of them.
  return status.starts_with('5') ? kStatusFailed : kStatusSuccessful;
}

int TMicrosoftExchange2007Format::GetProtocol() { return kProtocolSMTP; }

std::string_view TMicrosoftExchange2007Format::GetSite() {
  const std::string_view site = GetField(TIndexAttribute::Site);
  if (!ContainsChar(site, ';')) return site;
  // Any ";" makes the line a list, even "a@x;" with one name; a text of semicolons alone queues
  // nobody and gives no hit.
  several_ = true;
  // Starting from an empty list keeps a repeated call for the same line from doubling its
  // recipients.
  pending_.Clear();
  std::string_view cursor = site;
  while (!cursor.empty()) {
    const std::string_view part = NextToken(cursor, ';');
    if (part.empty()) continue;
    // Each recipient once (in any case), in the order first named.
    bool named_before = false;
    std::string_view earlier = site;
    // Both views lie in the same text, so comparing their addresses stops the scan at the current
    // part. In "a@x;b@y;A@X" the third part starts at offset 8; the scan meets "a@x" at offset 0,
    // finds it equal and skips the third.
    while (earlier.data() < part.data()) {
      if (EqualsText(NextToken(earlier, ';'), part)) {
        named_before = true;
        break;
      }
    }
    if (!named_before) pending_.Add(part);
  }
  return {};
}

uint32_t TMicrosoftExchange2007Format::GetSourceSize() {
  // Both getters read the same column and send_ picks the side: 1234 bytes on a SEND line give 0
  // here and 1234 as destination size, on a DELIVER line the reverse.
  return send_ ? 0 : static_cast<uint32_t>(ParseIntDef(GetField(TIndexAttribute::SourceSize), 0));
}

uint32_t TMicrosoftExchange2007Format::GetDestinationSize() {
  return send_ ? static_cast<uint32_t>(ParseIntDef(GetField(TIndexAttribute::SourceSize), 0)) : 0;
}

bool TMicrosoftExchange2007Format::ParseHeader(std::string_view line) {
  inherited::ParseHeader(line);
  return true;
}

void TMicrosoftExchange2007Format::GetHeaderNames(THeaderNames& names) {
  // Attributes not named below stay blank. The destination size is one of them, as it is read
  // through the source size's column.
  names.fill({});
  names[static_cast<int32_t>(TIndexAttribute::Date)] = "date-time";
  names[static_cast<int32_t>(TIndexAttribute::User)] = "sender-address";
  names[static_cast<int32_t>(TIndexAttribute::UserIP)] = "client-ip";
  names[static_cast<int32_t>(TIndexAttribute::Site)] = "recipient-address";
  names[static_cast<int32_t>(TIndexAttribute::SiteIP)] = "server-ip";
  names[static_cast<int32_t>(TIndexAttribute::Resource)] = "message-subject";
  names[static_cast<int32_t>(TIndexAttribute::SourceSize)] = "total-bytes";
  names[static_cast<int32_t>(TIndexAttribute::Status)] = "recipient-status";
  names[static_cast<int32_t>(TIndexAttribute::Action)] = "event-id";
}

bool TMicrosoftExchange2007Format::CheckSoftware(std::string_view line) {
  return EqualsText(line, "#Software: Microsoft Exchange Server");
}

bool TMicrosoftExchange2007Format::CheckVersion(std::string_view line) {
  // Only the beginning is compared, so whatever follows "8." is accepted, whereas the software
  // line must match in full.
  return BeginsWithText(line, "#Version: 8.");
}
