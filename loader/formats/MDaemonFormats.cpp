/*
 * Reads three mail log layouts into SMTP hits. The statistics format maps the columns of a record
 * to a hit. The older format builds a hit from a single line, or gathers sender, recipient and
 * subject over several lines until all three are known. The version 7 and 8 format is a state
 * machine: ParseLine picks an entry kind for the block and passes lines to that kind's reader,
 * which fills the one open message. FinishMessage then sends its recipients to the cache, from
 * which ReadHitCounted draws.
 */
#include "loader/formats/MDaemonFormats.h"

#include <cmath>
#include <exception>
#include <limits>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

using A = TIndexAttribute;

namespace {

constexpr std::string_view kMDaemonStatLayout = "YYYY-MM-DD HH:NN:SS";
constexpr std::string_view kMDaemonUnspecified = "<Unspecified>";
constexpr std::string_view kMDaemonMessageId = "1";

// Built on first use and kept, so trimming a field does not build a set each time.
const TCharSet& MDaemonBrackets() {
  static const TCharSet kBrackets("[]");
  return kBrackets;
}

const TCharSet& MDaemonSemicolon() {
  static const TCharSet kSemicolon(";");
  return kSemicolon;
}

// A date of the statistics log written exactly "YYYY-MM-DD HH:NN:SS", read
// at its fixed places (the layout's general conversion, which the log's
// every line needs twice, costs most of the line); false for any other
// text, which is left to that conversion.
bool MDaemonReadStatStamp(std::string_view text, TDateTime& value) {
  // The length is tested first, which makes every index used below valid, up to text[18].
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':') {
    return false;
  }
  // Reads `width` digits starting at `at`; a sign or blank fails. For "2026-01-05 ...", number(5,
  // 2, month) goes 0, 0, 1 and gives month 1.
  const auto number = [&text](std::size_t at, std::size_t width, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Month and day are left to DateTryEncode, which knows the length of each month. A year under
  // 100 goes to the general conversion instead of being taken literally.
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) ||
      !number(11, 2, hour) || !number(14, 2, minute) || !number(17, 2, second) ||
      year < 100 || hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  TDateTime date = 0;
  if (!DateTryEncode(year, month, day, date)) return false;
  // Summed in whole milliseconds and divided once, to keep rounding small: 10:00:01 is 36,001,000
  // ms, or about 0.41668 of a day.
  const int64_t milliseconds = ((hour * 60 + minute) * 60 + second) * int64_t{1000};
  value = date + static_cast<double>(milliseconds) / static_cast<double>(kMillisecondsPerDay);
  return true;
}

// An unreadable date is reported by false here, which GetDuration turns into 0.
bool MDaemonTryStatDate(std::string_view text, TDateTime& value) {
  return MDaemonReadStatStamp(text, value) || TryStrToDateTimeAs(text, kMDaemonStatLayout, value);
}

// "1234]" with ']' gives "1234". The result is a view into the caller's text, not a copy.
std::string_view MDaemonTrimRight(std::string_view text, char c) {
  while (!text.empty() && text.back() == c) text.remove_suffix(1);
  return text;
}

}  // namespace

// --- TMDaemonStatFormat -----------------------------------------------------------

TMDaemonStatFormat::TMDaemonStatFormat() {
  SetSeparator(",");
  SetIndex(A::Date, 0);
  SetIndex(A::User, 4);
  SetIndex(A::Site, 5);
  SetIndex(A::SourceSize, 12);
}

bool TMDaemonStatFormat::Recognise(std::string_view head) { return head.starts_with('"'); }

void TMDaemonStatFormat::Split(std::string_view line) {
  // An empty separator falls back to the comma, because front() of an empty text is undefined. The
  // returned count tells how many entries of GetFields() this line filled.
  SetFieldCount(SplitQuotedFields(line, Separator().empty() ? ',' : Separator().front(),
                                  GetFields(), false));
}

TDateTime TMDaemonStatFormat::GetDateTime() {
  TDateTime value = 0;
  if (MDaemonReadStatStamp(GetField(A::Date), value)) return value;
  return StrToDateTimeAs(GetField(A::Date), kMDaemonStatLayout);
}

int TMDaemonStatFormat::GetProtocol() { return kProtocolSMTP; }

uint32_t TMDaemonStatFormat::GetDuration() {
  TDateTime start = 0;
  TDateTime end = 0;
  if (!MDaemonTryStatDate(Field(0), start) || !MDaemonTryStatDate(Field(1), end) ||
      !(end > start)) {
    return 0;
  }
  // Rounding absorbs the error of the day fraction, so dates 3 seconds apart give 3000 and not
  // 2999. The cap is reached after about 49.7 days; without it the cast would be out of range,
  // which is undefined.
  const double milliseconds = std::round((end - start) * kMillisecondsPerDay);
  return milliseconds >= std::numeric_limits<uint32_t>::max()
             ? std::numeric_limits<uint32_t>::max()
             : static_cast<uint32_t>(milliseconds);
}

// --- TMDaemonFormat ---------------------------------------------------------------

TMDaemonFormat::TMDaemonFormat() { SetSeparator(" "); }

// session_ is left alone on purpose of the session test: after a hit or a short line, further
// headers of the same session are still accepted.
void TMDaemonFormat::ForgetHeaders() {
  sender_.clear();
  recipient_.clear();
  subject_.clear();
  has_subject_ = false;
}

bool TMDaemonFormat::IsValid() {
  if (FieldCount() > 5) return true;
  ForgetHeaders();
  return false;
}

TDateTime TMDaemonFormat::LineDateTime() {
  // Only the whole days of one value and the day fraction of the other are joined, so a parsed
  // date that carries a time, or the reverse, adds nothing twice. With an offset of one hour,
  // 10:00 becomes 09:00.
  const TDateTime date = ParseDate(Field(1));
  const double time = ParseTime(Field(2));
  // The offset is taken off, where AdjustDateTime would add it.
  return std::trunc(date) + (time - std::floor(time)) - AdjustDateTime(0);
}

// The view points into joined_, so the next call overwrites it and callers copy what they keep. A
// `first` at or past the field count gives an empty text.
std::string_view TMDaemonFormat::JoinFrom(int first) {
  joined_.clear();
  for (int i = first; i < FieldCount(); ++i) {
    if (i > first) joined_ += ' ';
    joined_.append(Field(i));
  }
  return joined_;
}

bool TMDaemonFormat::ParseLine(std::string_view line, THit& hit) {
  hit.Clear();
  // Split comes before IsValid, which judges the new field count and clears the collected headers
  // on a short line.
  Split(line);
  if (!IsValid()) return false;
  return is_subject_ ? ParseHeaderLine(hit) : ParseMessageLine(hit);
}

bool TMDaemonFormat::ParseMessageLine(THit& hit) {
  // Field 15 is the last one read, hence at least 16 fields.
  if (FieldCount() < 16 || !EqualsText(Field(4), "Message")) return false;
  hit.SetDateTime(LineDateTime());
  hit.SetProtocol(kProtocolSMTP);
  const std::string_view peer = TrimChars(Field(8), MDaemonBrackets());
  hit.SetSourceAddress(ParseIP(peer));
  const std::string_view sender = ExtractAngleAddress(Field(9));
  hit.SetSource(sender.empty() ? peer : sender);
  const std::string_view recipient = ExtractAngleAddress(Field(13));
  hit.SetDestination(recipient);
  hit.SetDestinationAddress(ParseIP(recipient));
  hit.SetResource(kMDaemonUnspecified);
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(MDaemonTrimRight(Field(15), ']'), 0)));
  hit.SetStatus(kStatusSuccessful);
  return true;
}

bool TMDaemonFormat::ParseHeaderLine(THit& hit) {
  const std::string_view session = Field(3);
  const std::string_view event = Field(4);
  // An "[RFC822]" line is taken whichever session is current. Otherwise a "Parsing" line makes its
  // session the current one, and lines of other sessions are refused, so that interleaved sessions
  // do not mix their headers.
  if (!EqualsText(session, "[RFC822]")) {
    if (EqualsText(event, "Parsing")) {
      session_.assign(session);
    } else if (!EqualsText(session, session_)) {
      return false;
    }
  }
  if (EqualsText(event, "From:")) {
    sender_.assign(Field(5));
    // A sender written as "(name ...)" runs on to its closing parenthesis.
    if (sender_.starts_with('(')) {
      // "(Ann" followed by "Lee)" gives "(Ann Lee)". Without a closing parenthesis the rest of the
      // line is taken.
      for (int i = 6; i < FieldCount() && sender_.find(')') == std::string::npos; ++i) {
        sender_ += ' ';
        sender_.append(Field(i));
      }
    }
  } else if (EqualsText(event, "To:")) {
    recipient_.assign(Field(5));
  } else if (EqualsText(event, "Subject:")) {
    const std::string_view subject = JoinFrom(5);
    subject_.assign(subject.empty() ? kMDaemonUnspecified : subject);
    has_subject_ = true;
  }
  // The three headers may come in any order; the line that completes them dates the hit. They are
  // forgotten only after the hit is filled, so the next message starts empty.
  if (sender_.empty() || recipient_.empty() || !has_subject_) return false;
  hit.SetDateTime(LineDateTime());
  hit.SetProtocol(kProtocolSMTP);
  hit.SetSource(sender_);
  hit.SetSourceAddress(ParseIP(sender_));
  hit.SetDestination(recipient_);
  hit.SetDestinationAddress(ParseIP(recipient_));
  hit.SetResource(subject_);
  hit.SetStatus(kStatusSuccessful);
  ForgetHeaders();
  return true;
}

// --- TMDaemon7Format --------------------------------------------------------------

TMDaemon7Format::TMDaemon7Format()
    : messages_(MakeRef<TSMTPHitManager>()), cache_(MakeRef<TSMTPHitCache>()) {
  messages_->WarnOfDrops(*this);
}

TMDaemon7Format::~TMDaemon7Format() {
  // The drop handler refers to this format: the manager goes first.
  current_ = nullptr;
  messages_ = nullptr;
  cache_ = nullptr;
}

bool TMDaemon7Format::Recognise(std::string_view head) {
  return StringContains(head, "MDaemon PRO v7") || StringContains(head, "MDaemon PRO v8");
}

bool TMDaemon7Format::ReadHitCounted(THit& hit, int64_t& bytes) {
  return ReadMailHit(*this, *cache_, hit, bytes);
}

bool TMDaemon7Format::More() { return MoreMailHits(*this, *cache_); }

// Opens the one record, or keeps the one already open. The subject flag is cleared at each call,
// so ReadCompactLine sets it after calling this.
void TMDaemon7Format::StartMessage() {
  subject_reset_ = false;
  if (current_) return;
  // Read first: a date that fails the line opens no message.
  const TDateTime start = LineDateTime();
  // One fixed key is enough, since a single message is open at a time.
  current_ = messages_->Obtain(kMDaemonMessageId);
  current_->BeginUpdate();
  current_->BytesConsumed = 0;
  current_->Start = start;
}

// Delivers the open message if it qualifies and then resets the state. With no message open, only
// the reset is left. A date that fails is caught and raised again at the end, so the next block
// does not inherit the broken record.
void TMDaemon7Format::FinishMessage() {
  TSMTPHit* message = current_;
  bool deliver = message && !skip_ && !message->Sender().empty() && message->HasRecipients();
  std::exception_ptr failure;
  if (deliver) {
    try {
      message->End = LineDateTime();
    } catch (...) {
      failure = std::current_exception();
      deliver = false;
    }
  }
  if (deliver) {
    // The line that ends the message is the message's too.
    message->BytesConsumed += line_length_;
    if (subject_reset_) message->SetSubject(kMDaemonUnspecified);
    // The log bytes are shared out before distribution, so that they are not counted in full for
    // each recipient: 900 bytes and a count of 3 give 300 each.
    message->BytesConsumed /= message->Count();
    message->Distribute(*cache_);
    message->EndUpdate();
  }
  // The one record goes whatever became of it.
  messages_->Remove(kMDaemonMessageId);
  // The pointer was borrowed from the record just removed. ParseLine tests it after the reader
  // returns, so it must be null by then.
  current_ = nullptr;
  subject_reset_ = false;
  skip_ = false;
  if (failure) std::rethrow_exception(failure);
}

std::string_view TMDaemon7Format::CommandAddress() {
  std::string_view address = ExtractAngleAddress(CutAfterChar(Field(5), ':'));
  if (address.empty()) address = ExtractAngleAddress(Field(6));
  if (address.empty()) address = "Unspecified";
  return address;
}

// Follows an SMTP dialogue. A "Session" line only arms the reader; the "Parsing" or "Accepting"
// line after it opens the message and fixes the direction. Commands are held as pending until
// their reply tells whether they were accepted, and the "SMTP session" line closes the message.
void TMDaemon7Format::ReadSessionLine() {
  const std::string_view event = Field(3);
  if (BeginsWithText(event, "Session")) {
    session_header_seen_ = true;
    return;
  }
  if (session_header_seen_ &&
      (BeginsWithText(event, "Parsing") || BeginsWithText(event, "Accepting"))) {
    outbound_ = BeginsWithText(event, "Parsing");
    StartMessage();
    session_header_seen_ = false;
    in_session_ = true;
    return;
  }
  if (!in_session_ || !current_) return;
  // The subject stands either after a "*" mark, with its words from field 5, or directly in field
  // 3, with its words from field 4.
  if (event == "*" && BeginsWithText(Field(4), "Subject:")) {
    const std::string_view subject = JoinFrom(5);
    current_->SetSubject(subject.empty() ? kMDaemonUnspecified : subject);
  } else if (BeginsWithText(event, "Subject:")) {
    const std::string_view subject = JoinFrom(4);
    current_->SetSubject(subject.empty() ? kMDaemonUnspecified : subject);
  }
  if (EqualsText(event, "Error") ||
      (event == "*" && EqualsText(Field(4), "Winsock") && EqualsText(Field(5), "Error"))) {
    current_->Failed = true;
  }
  // The arrows swap with the direction: inbound, commands carry "<--" and replies "-->"; outbound
  // it is the other way round.
  const std::string_view command_mark = outbound_ ? "-->" : "<--";
  const std::string_view reply_mark = outbound_ ? "<--" : "-->";
  if (event == command_mark) {
    if (FieldCount() > 5 && BeginsWithText(Field(4), "MAIL") &&
        BeginsWithText(Field(5), "From:")) {
      // Copied, because the reply comes on a later line and fields belong to the current one.
      pending_sender_.assign(CommandAddress());
      sender_pending_ = true;
    } else if (FieldCount() > 5 && BeginsWithText(Field(4), "RCPT") &&
               BeginsWithText(Field(5), "To:")) {
      pending_recipient_.assign(CommandAddress());
      recipient_pending_ = true;
    }
  } else if (event == reply_mark) {
    // Just the code 250 accepts. A refused sender is stored as empty, which keeps FinishMessage
    // from delivering unless a later one is accepted. A refused recipient is still added, but
    // marked as failed.
    const bool accepted = Field(4) == "250";
    if (sender_pending_) {
      current_->SetSender(FieldCount() >= 5 && accepted ? std::string_view(pending_sender_)
                                                        : std::string_view());
      sender_pending_ = false;
      pending_sender_.clear();
    }
    // The flag is used up by the first reply, so replies to other commands change nothing.
    if (recipient_pending_) {
      TSMTPHit* record = current_->AddRecipient(pending_recipient_);
      if (!(FieldCount() > 4 && accepted)) record->RecipientFailed = true;
      recipient_pending_ = false;
      pending_recipient_.clear();
    }
  }
  if (BeginsWithText(event, "SMTP") && FieldCount() > 4 && BeginsWithText(Field(4), "session")) {
    current_->End = LineDateTime();
    // In "(Bytes in/out: 4096/120)" the last field is "4096/120)", which gives 4096 in and 120 out
    // once the parenthesis is trimmed.
    const std::string_view counts = Field(FieldCount() - 1);
    if (BeginsWithText(Field(FieldCount() - 2), "in/out") && ContainsChar(counts, '/')) {
      current_->SizeIn = StringToInt64(CutAtChar(counts, '/'));
      current_->SizeOut = StringToInt64(MDaemonTrimRight(CutAfterChar(counts, '/'), ')'));
    }
    outbound_ = false;
    FinishMessage();
    in_session_ = false;
  }
}

void TMDaemon7Format::ReadCompactLine() {
  const std::string_view event = Field(3);
  const bool from_line = BeginsWithText(event, "From:");
  // A further "From:" line with the same sender is no conflict: it adds its recipient to the open
  // message.
  if (from_line && current_ && !current_->Sender().empty() &&
      !EqualsText(TrimChars(Field(4), MDaemonSemicolon()), current_->Sender())) {
    // Another message's entry within this one's: the message is not told
    // apart reliably, so it gives nothing.
    current_->SetCount(0);
    // Stays set until FinishMessage, which then discards the message.
    skip_ = true;
    return;
  }
  StartMessage();
  if (!current_) return;
  // "From: a@x; To: b@y; Size: 1234;" puts the values in fields 4, 6 and 8, each with a semicolon
  // to trim; hence at least 9 fields.
  if (from_line && FieldCount() >= 9) {
    current_->SetSender(TrimChars(Field(4), MDaemonSemicolon()));
    current_->AddRecipient(TrimChars(Field(6), MDaemonSemicolon()));
    current_->SizeIn = ParseIntDef(TrimChars(Field(8), MDaemonSemicolon()), 0);
  } else if (BeginsWithText(event, "Subject:") && FieldCount() > 4) {
    if (current_->Subject().empty()) {
      current_->SetSubject(JoinFrom(4));
    } else {
      // A second subject leaves it open which one belongs to the message, so neither is kept.
      subject_reset_ = true;
      current_->SetSubject(kMDaemonUnspecified);
    }
  }
}

void TMDaemon7Format::ReadRawLine() {
  // Runs before the mark is tested, so even a line without "[RAW]" opens the message and dates it.
  StartMessage();
  if (!current_ || !BeginsWithText(Field(3), "[RAW]")) return;
  const std::string_view name = Field(4);
  if (BeginsWithText(name, "From:")) {
    current_->SetSender(Field(5));
  } else if (name == "To:") {
    current_->AddRecipient(Field(5));
  } else if (BeginsWithText(name, "Subje")) {
    current_->SetSubject(JoinFrom(5));
  }
}

void TMDaemon7Format::ReadAntiVirusLine() {
  StartMessage();
  // In "> Message from: a@x" the header name is field 5 and its value field 6. Other lines of the
  // block add only their length.
  if (!current_ || Field(3) != ">" || !EqualsText(Field(4), "Message")) return;
  const std::string_view name = Field(5);
  if (BeginsWithText(name, "from:") && FieldCount() >= 7) {
    current_->SetSender(Field(6));
  } else if (EqualsText(name, "to:") && FieldCount() >= 7) {
    current_->AddRecipient(Field(6));
  } else if (BeginsWithText(name, "subje") && FieldCount() > 6) {
    current_->SetSubject(JoinFrom(6));
  }
}

bool TMDaemon7Format::ParseLine(std::string_view line, THit& hit) {
  (void)hit;
  SetFieldCount(0);
  Split(line);
  if (FieldCount() < 4) return false;
  // Set before any reader runs, because FinishMessage adds it to the message.
  line_length_ = static_cast<int32_t>(line.size());
  const std::string_view event = Field(3);
  if (event.starts_with("----------")) {
    // The block's state is reset before FinishMessage, which may raise; the next block then still
    // starts afresh.
    kind_ = TEntryKind::kNone;
    in_session_ = false;
    session_header_seen_ = false;
    FinishMessage();
    return false;
  }
  // The first line that is recognised settles the kind until the dashes; a later line that looks
  // like another kind does not change it.
  if (kind_ == TEntryKind::kNone) {
    if (BeginsWithText(event, "[RAW]")) {
      kind_ = TEntryKind::kRaw;
    } else if (BeginsWithText(event, "Session")) {
      kind_ = TEntryKind::kSession;
    } else if (BeginsWithText(event, "From:")) {
      kind_ = TEntryKind::kCompact;
    } else if (BeginsWithText(event, "SecurityPlus") && BeginsWithText(Field(4), "AntiVirus")) {
      kind_ = TEntryKind::kAntiVirus;
    }
  }
  // A kind that is switched off still holds its block, so its lines are passed over and not tried
  // as another kind.
  switch (kind_) {
    case TEntryKind::kSession:
      if (EntryTypeSMTP) ReadSessionLine();
      break;
    case TEntryKind::kCompact:
      if (EntryTypeCompact) ReadCompactLine();
      break;
    case TEntryKind::kRaw:
      if (EntryTypeRAW) ReadRawLine();
      break;
    case TEntryKind::kAntiVirus:
      if (EntryTypeAntiVirus) ReadAntiVirusLine();
      break;
    case TEntryKind::kNone:
      break;
  }
  // A line that finished its message was counted by it.
  if (current_) current_->BytesConsumed += line_length_;
  return false;
}
