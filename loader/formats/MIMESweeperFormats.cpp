/*
 * Reads mail and web filter logs into hits. One mail format splits quoted and bracketed text
 * itself and turns a line into a message whose recipients pass through a cache as separate hits;
 * the later mail format maps columns. The version 4 web format needs two lines per hit: the
 * request waits in a table under its transaction id until the response takes it out, and a full
 * table forgets requests to make room. The W3C-style formats supply column names and adapt
 * separators, quotes and tunnel addresses.
 */
#include "loader/formats/MIMESweeperFormats.h"

#include <algorithm>
#include <cmath>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

const TCharSet kSweeperQuotes("\"");

// Works on each end by itself, so a word with only an opening quote, such as "GET from the start
// of a request, loses it too.
std::string_view SweeperUnquoted(std::string_view text) { return TrimChars(text, kSweeperQuotes); }

bool SweeperIsBlank(char c) { return c == ' '; }

}  // namespace

// --- WebSweeper 4's table ---------------------------------------------------------------

TWebSweeperTable::TWebSweeperTable() { SetSorted(true); }

// Stores a request under its id. A known id gets the new request in place and keeps its position
// in the order of age; a new id may first push out older ones.
void TWebSweeperTable::Remember(std::string_view id, std::string_view request) {
  int32_t index = -1;
  if (FindKey(id, index)) {
    SetValue(index, request);
    return;
  }
  MakeRoom();
  TMatchItem item;
  // A spare item brings strings that already have buffers, which the assignments below can reuse.
  if (!spares_.empty()) {
    item = std::move(spares_.back());
    spares_.pop_back();
  }
  item.Key.assign(id);
  item.Value.assign(request);
  // Looked up again, because MakeRoom may have removed entries and moved the place where the id
  // belongs.
  FindKey(id, index);
  InsertMoved(index, std::move(item));
  PushOrder(id);
}

// order_ is a ring of ids, oldest at order_head_ and order_used_ long. Ids whose request was
// already taken are still in it; they are not found and are just passed over. With a capacity of 2
// and a, b held in that order, a new request forgets a and moves the head on to b.
void TWebSweeperTable::MakeRoom() {
  int32_t index = -1;
  while (Count() >= capacity_ && order_used_ > 0) {
    if (FindKey(order_[order_head_], index)) Forget(index);
    order_head_ = (order_head_ + 1) % order_.size();
    --order_used_;
  }
  // Requests stored by an earlier run are not in the order: the first by
  // id goes.
  while (Count() >= capacity_) Forget(0);
  // Taken ids pile up in the ring, since Take does not search it. Sweeping waits for a clear
  // surplus to spread its cost: with 100 requests held, it runs from 265 ids on.
  if (order_used_ > 2 * static_cast<std::size_t>(Count()) + 64) SweepOrder();
}

void TWebSweeperTable::PushOrder(std::string_view id) {
  // A full ring is first turned so that its oldest id is at 0; the added slot then follows the
  // newest. Without this it would land in the middle of a wrapped order: with 4 slots and the head
  // at 3, the order 3, 0, 1, 2 is laid out straight and slot 4 comes next. It also gives an empty
  // ring its first slot, without which the remainder below would divide by zero.
  if (order_used_ == order_.size()) {
    std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(order_head_),
                order_.end());
    order_head_ = 0;
    order_.emplace_back();
  }
  order_[(order_head_ + order_used_) % order_.size()].assign(id);
  ++order_used_;
}

// Drops ids that are no longer in the table and keeps the rest in order of age. Swapping leaves
// the unused strings behind the kept ones, where PushOrder can fill them again.
void TWebSweeperTable::SweepOrder() {
  std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(order_head_),
              order_.end());
  order_head_ = 0;
  std::size_t kept = 0;
  int32_t index = -1;
  for (std::size_t at = 0; at < order_used_; ++at) {
    if (FindKey(order_[at], index)) order_[kept++].swap(order_[at]);
  }
  order_used_ = kept;
}

bool TWebSweeperTable::Take(std::string_view id, std::string& request) {
  int32_t index = -1;
  if (!FindKey(id, index)) return false;
  TMatchItem item = Extract(index);
  // The texts are exchanged, not copied, so the spare item gets the caller's old buffer. The id
  // itself stays in the ring until MakeRoom or SweepOrder meets it.
  request.swap(item.Value);
  // The limit of 64 keeps the spares from growing with the log.
  if (spares_.size() < 64) spares_.push_back(std::move(item));
  return true;
}

// Unlike Take, this counts as a loss: the id and the running count are kept for the warning that
// TWebSweeper4Format gives.
void TWebSweeperTable::Forget(int32_t index) {
  TMatchItem item = Extract(index);
  last_dropped_ = item.Key;
  ++dropped_;
  if (spares_.size() < 64) spares_.push_back(std::move(item));
}

void TWebSweeperTable::Clear() {
  inherited::Clear();
  // Empties the ring but keeps its strings. The drop count runs on, since callers compare it
  // before and after a call.
  order_head_ = order_used_ = 0;
}

void RegisterMIMESweeperClasses(TAdvFactory& factory) {
  factory.Register(&TWebSweeperTable::ClassInfo());
}

// --- MailSweeper ------------------------------------------------------------------------

TMailSweeperFormat::TMailSweeperFormat()
    : messages_(MakeRef<TSMTPHitManager>()), cache_(MakeRef<TSMTPHitCache>()) {
  SetSeparator(" ");
  messages_->WarnOfDrops(*this);
}

TMailSweeperFormat::~TMailSweeperFormat() {
  cache_->Clear();
  messages_->Clear();
}

// Hits and messages left from earlier input are dropped, so they are not handed out with the next.
void TMailSweeperFormat::Reset() {
  cache_->Clear();
  messages_->Clear();
  inherited::Reset();
}

bool TMailSweeperFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  // A line gives a hit per recipient: those of the last line are handed out
  // before the next line is read, so the cache never holds more than one
  // line's recipients (read line first, it would grow with the log).
  if (cache_->HasHits()) return cache_->PopHit(hit, bytes);
  return ReadMailHit(*this, *cache_, hit, bytes);
}

bool TMailSweeperFormat::More() { return MoreMailHits(*this, *cache_); }

// Splits at blanks, with two exceptions: a quoted text is one field and a bracketed stamp is two.
// "[10:00:01 AM 1/5/2026] 'a b'" gives "10:00:01 AM", "1/5/2026" and "a b". The fields are views
// into the line. Anything past the hundredth field is ignored.
void TMailSweeperFormat::Split(std::string_view line) {
  static constexpr int kMailSweeperMaxFields = 100;
  std::span<std::string_view> fields = GetFields();
  int count = 0;
  const std::size_t size = line.size();
  std::size_t at = 0;
  while (count < kMailSweeperMaxFields) {
    while (at < size && SweeperIsBlank(line[at])) ++at;
    if (at >= size) break;
    if (line[at] == '\'') {
      // To the quote that a blank or the line's end follows.
      std::size_t close = at + 1;
      // A quote within the text, as in 'it's here', is followed by a letter and so does not end
      // it. Without an end quote the text runs to the end of the line.
      while (close < size && !(line[close] == '\'' && (close + 1 == size || SweeperIsBlank(line[close + 1])))) {
        ++close;
      }
      const std::string_view text = line.substr(at + 1, close - (at + 1));
      // An empty text still takes a field, so later fields keep their numbers; FillMessage reads
      // the "-" as an unspecified sender.
      fields[count++] = text.empty() ? std::string_view("-") : text;
      at = close < size ? close + 1 : size;
    } else if (line[at] == '[') {
      // "[time date]": the time (with its AM or PM) and the date.
      const std::size_t start = at + 1;
      std::size_t blank = start;
      while (blank < size && !SweeperIsBlank(line[blank]) && line[blank] != ']') ++blank;
      std::size_t time_end = blank;
      if (blank < size && SweeperIsBlank(line[blank]) &&
          (BeginsWithText(line.substr(blank + 1), "AM") ||
           BeginsWithText(line.substr(blank + 1), "PM"))) {
        time_end = blank + 3;
      }
      fields[count++] = line.substr(start, time_end - start);
      // Without a date this stays on the bracket, which gives an empty second field and keeps the
      // numbering.
      std::size_t date_start = time_end < size && line[time_end] != ']' ? time_end + 1 : time_end;
      const std::size_t close = std::min(line.find(']', date_start), size);
      if (count < kMailSweeperMaxFields) {
        fields[count++] = line.substr(date_start, close - date_start);
      }
      at = close < size ? close + 1 : size;
    } else {
      std::size_t end = at;
      while (end < size && !SweeperIsBlank(line[end])) ++end;
      fields[count++] = line.substr(at, end - at);
      at = end;
    }
  }
  SetFieldCount(count);
}

bool TMailSweeperFormat::ParseLine(std::string_view line, THit& /*hit*/) {
  SetFieldCount(0);
  Split(line);
  // Field 9 is the highest one that FillMessage reads without a test of its own.
  if (FieldCount() <= 9) {
    Fail("Found only " + std::to_string(FieldCount()) + " fields, was expecting more than 10");
  }
  const std::string_view id = Field(3);
  TSMTPHit* message = messages_->Obtain(id);
  message->BeginUpdate();
  message->BytesConsumed = static_cast<int32_t>(line.size());
  // The message lives for this line only, whether or not it reads.
  try {
    FillMessage(*message);
  } catch (...) {
    message->EndUpdate();
    messages_->Remove(id);
    throw;
  }
  message->EndUpdate();
  messages_->Remove(id);
  // The recipients went to the cache, so the caller's hit is not filled here; ReadHitCounted hands
  // them out.
  return false;
}

void TMailSweeperFormat::FillMessage(TSMTPHit& message) {
  const std::string_view sender = Field(5);
  message.SetSender(sender == "-" ? std::string_view("<Unspecified>") : sender);
  subject_.assign(Field(9));
  if (FieldCount() > 13) message.SizeOut = ParseIntDef(Field(13), 0);
  const TDateTime start = DateTimeOf(Field(1), Field(0));
  // A value under one whole day holds a time but no date, so the date did not read.
  if (std::abs(start) < 1) FailDate(Field(1));
  message.Start = message.End = start;
  std::string_view recipients = Field(7);
  while (!recipients.empty()) {
    // "b@y, c@z" gives b@y and c@z; blanks and commas in front of a name are skipped, so an empty
    // entry adds no recipient.
    while (!recipients.empty() && (recipients.front() == ' ' || recipients.front() == ',')) {
      recipients.remove_prefix(1);
    }
    const std::string_view recipient = NextToken(recipients, ',');
    if (!recipient.empty()) message.AddRecipient(recipient);
  }
  // Runs before SetSubject, because it may append words to subject_.
  if (FieldCount() > 11) ReadTrailingFields(message);
  message.SetSubject(subject_);
  if (!message.Sender().empty() && message.HasRecipients()) {
    // A line of 300 bytes with a count of 3 gives 100 to each, so the line is not counted in full
    // for each recipient.
    message.BytesConsumed /= message.Count();
    message.Distribute(*cache_);
  }
}

// Sorts out an unquoted subject that was split into words. With "Budget" in field 9, then "for",
// "May", "classification" and "Spam", the subject becomes "Budget for May" and the classification
// "Spam". With the category setting off, the classification is not stored, yet its words still
// stay out of the subject.
void TMailSweeperFormat::ReadTrailingFields(TSMTPHit& message) {
  if (classification_as_category_ && Field(10) == "classification") {
    message.SetClassification(Field(11));
    return;
  }
  int found = -1;
  for (int field = 10; field < FieldCount() && found < 0; ++field) {
    if (Field(field) == "classification") found = field;
  }
  if (found >= 0 && classification_as_category_ && found + 1 < FieldCount()) {
    message.SetClassification(Field(found + 1));
  }
  // The words before "classification" (without one, all but the last
  // field) continue the subject.
  const int end = found >= 0 ? found : FieldCount() - 1;
  for (int field = 10; field < end; ++field) subject_.append(" ").append(Field(field));
}

// --- MailSweeper 5 and MIMESweeper for SMTP 5.1 ----------------------------------------

TMailSweeper5Format::TMailSweeper5Format() {
  SetSeparator("\t");
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  // Date and time share one column, which GetDateTime takes apart.
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 0);
  SetIndex(A::User, 2);
  // GetProfile returns this column; GetStatus does not read it and reports success.
  SetIndex(A::Status, 3);
  SetIndex(A::SourceSize, 4);
  SetIndex(A::Site, 5);
  SetIndex(A::Resource, 6);
}

bool TMailSweeper5Format::Recognise(std::string_view head) {
  return StringContains(head, "\tScenarios");
}

TDateTime TMailSweeper5Format::GetDateTime() {
  const std::string_view stamp = GetField(TIndexAttribute::Date);
  // Without a blank the whole text is the date and the time is midnight. The time zone is applied
  // to the joined value, so it can move the day.
  const std::size_t blank = stamp.find(' ');
  const TDateTime day = ParseDate(stamp.substr(0, blank));
  const double clock =
      blank == std::string_view::npos ? 0.0 : ParseTime(stamp.substr(blank + 1));
  return AdjustDateTime(std::trunc(day) + (clock - std::floor(clock)));
}

int TMailSweeper5Format::GetStatus() { return kStatusSuccessful; }

int TMailSweeper5Format::GetProtocol() { return kProtocolSMTP; }

std::string_view TMailSweeper5Format::GetProfile() { return GetField(TIndexAttribute::Status); }

bool TMailSweeper5Format::GetSizes(THit& hit) {
  const auto size = static_cast<uint32_t>(ParseIntDef(GetField(TIndexAttribute::SourceSize), 0));
  // The log has one size column: it counts as sent for an outgoing scenario and as received for
  // any other. The opposite side is set to 0.
  const bool outgoing = EqualsText(Field(1), "Scenarios|Outgoing");
  hit.SetBytesOut(outgoing ? size : 0);
  hit.SetBytesIn(outgoing ? 0 : size);
  return true;
}

// --- WebSweeper -----------------------------------------------------------------------

bool TWebSweeperFormat::Recognise(std::string_view head) {
  if (StringContains(head, "#!PARAMETER")) return true;
  std::size_t at = 0;
  for (int blanks = 0; blanks < 3; ++blanks) {
    at = head.find(' ', at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return head.substr(at).starts_with('[');
}

// --- WebSweeper 4 ---------------------------------------------------------------------

TWebSweeper4Format::TWebSweeper4Format() : table_(MakeRef<TWebSweeperTable>()) {
  SetSeparator("\t");
  // The user column may be empty: the client's address stands for it.
  SetKeepEmpty(true);
}

void TWebSweeper4Format::Lend(TWebSweeperTable* table) {
  // A null leaves the table in place, so table_ never becomes null.
  if (table) table_ = TRef<TWebSweeperTable>::Linked(table);
}

void TWebSweeper4Format::Open() {
  warned_full_ = false;
  inherited::Open();
}

void TWebSweeper4Format::Remember(std::string_view id, std::string_view request) {
  // The table does not report a loss itself, so its count is compared before and after. The flag
  // limits this to one warning until the next Open, though a full table may drop a request for
  // each new one.
  const int64_t dropped = table_->DroppedCount();
  table_->Remember(id, request);
  if (table_->DroppedCount() > dropped && !warned_full_) {
    warned_full_ = true;
    Warning("WebSweeper request of transaction '" + table_->LastDropped() +
                "' and older ones forgotten: more than " + std::to_string(table_->Capacity()) +
                " requests wait for their response",
            2);
  }
}

bool TWebSweeper4Format::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (FieldCount() < 5) {
    Fail("Found only " + std::to_string(FieldCount()) + " fields, was expecting 5.");
  }
  const std::string_view message = Field(4);
  if (message.size() < 2 || message.front() != '"') return false;
  const std::string_view word = message.substr(1);
  // Three letters are enough to tell the methods, so "POS" covers POST. The request is stored
  // under the transaction in field 1 and gives no hit yet.
  if (BeginsWithText(word, "GET") || BeginsWithText(word, "PUT") || BeginsWithText(word, "POS")) {
    Remember(Field(1), message);
    return false;
  }
  // Take comes last because it removes the request: a line that is no response must leave it
  // waiting. A response without a stored request gives no hit.
  if (!BeginsWithText(word, "HTTP/") || !table_->Take(Field(1), request_)) return false;
  BuildHit(hit);
  return true;
}

void TWebSweeper4Format::BuildHit(THit& hit) {
  hit.Clear();
  hit.SetProtocol(kProtocolHTTP);
  std::string_view request = request_;
  const std::string_view method = SweeperUnquoted(NextToken(request, ' '));
  hit.SetMethod(method);
  hit.ApplyURL(CutAtChar(request, ' '));
  hit.SetSource(Field(2).empty() ? Field(3) : Field(2));
  hit.SetSourceAddress(ParseIP(Field(3)));
  // Must follow ApplyURL, from which the destination comes.
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  std::string_view status = Field(4);
  // Drops the protocol word, so that "200 OK" remains and its first three characters are the code.
  NextToken(status, ' ');
  const int code = ParseIntDef(status.substr(0, 3), 0);
  hit.SetStatusCode(static_cast<int16_t>(code));
  hit.SetStatus(static_cast<uint8_t>(StatusOfCode(code)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(Field(5), 0)));
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  hit.SetDateTime(DateToDateTime(Field(0)));
  RequireDate(hit);
}

// --- The W3C-style logs -----------------------------------------------------------------

TMIMESweeperW3CFormat::TMIMESweeperW3CFormat() { SetSeparator("\t"); }

bool TMIMESweeperW3CFormat::ParseHeader(std::string_view line) {
  // The column names are blank-separated; MapFields restores the tab.
  if (StringContains(line, "#Fields:")) SetSeparator(" ");
  return inherited::ParseHeader(line);
}

void TMIMESweeperW3CFormat::MapFields(const THeaderNames& names) {
  // The names are mapped first; the data lines after them are split at tabs.
  inherited::MapFields(names);
  SetSeparator("\t");
}

bool TMIMESweeperForWebFormat::Recognise(std::string_view head) {
  return StringContains(head, "MIMEsweeper for Web");
}

bool TMIMESweeperForWebFormat::ParseHeader(std::string_view line) {
  if (inherited::ParseHeader(line)) return true;
  // These lines are claimed as header lines too, so they are not read as data.
  return StringContains(line, "#Start-Date:") || StringContains(line, "#End-Date:");
}

void TMIMESweeperForWebFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date", "time",  "cs-username", "c-ip", "",          "",   "s-ip", "",
           "cs-uri-stem", "", "bytes", "", "", "sc-status", "", "", "", "", "", "",
           "sc-status", ""};
}

bool TMIMESweeperForWebFormat::CheckSoftware(std::string_view line) {
  return StringContains(line, "MIMEsweeper for Web");
}

std::string_view TMIMESweeperForWebFormat::GetUser() {
  const std::string_view user = GetField(TIndexAttribute::User);
  // A user of "-" is replaced by the client's address.
  if (user == "-") return GetField(TIndexAttribute::UserIP);
  return SweeperUnquoted(user);
}

bool TMIMESweeperForWebFormat::GetSiteDetails(THit& hit) {
  std::string_view resource = GetField(TIndexAttribute::Resource);
  if (resource.empty() || BeginsWithText(resource, "http://")) {
    return inherited::GetSiteDetails(hit);
  }
  // A tunnel: "host:port" (slashes around it dropped); only to the secure
  // web port.
  static const TCharSet kSweeperSlashes("/");
  resource = TrimChars(resource, kSweeperSlashes);
  // "/host:443/" has become "host:443"; the split takes "443" and leaves "host" as the resource,
  // which is then the destination. A missing or unreadable port counts as 0 and is refused.
  const std::string_view port = SplitAtLastChar(resource, ':');
  if (ParseIntDef(port, 0) != 443) return false;
  hit.SetProtocol(kProtocolHTTPS);
  hit.SetDestination(resource);
  hit.SetDestinationPort(443);
  hit.SetResource({});
  hit.SetDestinationAddress(GetSiteIP());
  return true;
}

bool TMIMESweeperWebApplianceFormat::Recognise(std::string_view head) {
  return StringContains(head, "MIMEsweeper Web Appliance");
}

void TMIMESweeperWebApplianceFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date", "time",   "x-user", "c-ip", "", "", "s-ip", "", "cs-uri", "", "bytes",
           "",     "",       "sc-status", "",  "", "", "x-category", "", "", "sc-status", ""};
}

bool TMIMESweeperWebApplianceFormat::CheckSoftware(std::string_view line) {
  return StringContains(line, "MIMEsweeper Web Appliance");
}

std::string_view TMIMESweeperWebApplianceFormat::GetUser() {
  return SweeperUnquoted(inherited::GetUser());
}

std::string_view TMIMESweeperWebApplianceFormat::GetProfile() {
  return SweeperUnquoted(inherited::GetProfile());
}

TMIMESweeperWebApplianceNoHeaderFormat::TMIMESweeperWebApplianceNoHeaderFormat() {
  SetSeparator("\t");
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  // Status and status code are both taken from column 2.
  SetIndex(A::Status, 2);
  SetIndex(A::StatusCode, 2);
  SetIndex(A::SourceSize, 4);
  SetIndex(A::UserIP, 5);
  SetIndex(A::SiteIP, 7);
  SetIndex(A::Profile, 8);
  SetIndex(A::User, 9);
  SetIndex(A::Resource, 10);
}

bool TMIMESweeperWebApplianceNoHeaderFormat::Recognise(std::string_view head) {
  // Any head without the product's name passes, even an empty one; the layout itself is not
  // tested.
  return !StringContains(head, "MIMEsweeper");
}

std::string_view TMIMESweeperWebApplianceNoHeaderFormat::GetUser() {
  // The column may be quoted, and the quotes are not part of the name.
  return SweeperUnquoted(inherited::GetUser());
}

std::string_view TMIMESweeperWebApplianceNoHeaderFormat::GetProfile() {
  return SweeperUnquoted(inherited::GetProfile());
}
