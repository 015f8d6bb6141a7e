/*
 * Reads WebWasher's mail, Squid, proxy and report logs, the formats differing in separator, column
 * map and head test. A mail line with several recipients becomes several hits: GetSite queues all
 * but the first while the line is parsed, ReadHitCounted keeps a copy of the line's hit, and the
 * next reads give that copy once per queued recipient before another line is taken. Header lines
 * can move the columns of the mail and report formats, so they must be seen before the data they
 * describe.
 */
#include "loader/formats/WebWasherFormats.h"

#include <algorithm>
#include <span>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

bool WebWasherStartsWithDigit(std::string_view text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// `policy "sender"` or `"policy" "sender"`: the policy column stands before
// the sender.
bool WebWasherNamesPolicy(std::string_view line) {
  // Each "sender" in quotes is tried, as one without the policy column before it does not rule out
  // a later one. Exactly one blank must part the two names.
  for (std::size_t at = line.find("\"sender\""); at != std::string_view::npos;
       at = line.find("\"sender\"", at + 1)) {
    std::string_view before = line.substr(0, at);
    if (!before.ends_with(' ')) continue;
    before.remove_suffix(1);
    if (before.ends_with('"')) before.remove_suffix(1);
    if (before.ends_with("policy")) return true;
  }
  return false;
}

}  // namespace

// --- WebWasher AntiVirus SMTP -------------------------------------------------------

TWebWasherFormat::TWebWasherFormat() : line_hit_(MakeRef<THit>()) {
  SetSeparator(" ");
  SetEmptyValue("-");
  SetKeepEmpty(false);
  using A = TIndexAttribute;
  // Date and Time share column 0: Split joins the bracketed stamp into one field and GetDateTime
  // takes it apart.
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 0);
  SetIndex(A::UserIP, 1);
  SetIndex(A::User, 2);
  SetIndex(A::Site, 3);
  SetIndex(A::Status, 4);
  SetIndex(A::DestinationSize, 5);
  // Repeats are found only among the keys still remembered, so once the store is full an older
  // message logged again can give a second hit.
  seen_.SetFullHandler([this] {
    Warning("Repeated messages are checked against the last " + std::to_string(seen_.Capacity()) +
                " message keys only",
            2);
  });
}

// Queued recipients count as more input; without them the recipients of the last line would be
// lost when the input runs out.
bool TWebWasherFormat::More() { return pending_count_ > 0 || inherited::More(); }

void TWebWasherFormat::Reset() {
  // Read again from the start, every message is new again.
  seen_.Clear();
  // Recipients left from the earlier reading would otherwise come out ahead of the first line.
  pending_count_ = 0;
  inherited::Reset();
}

void TWebWasherFormat::GivePending(THit& hit) {
  // Needs a queued recipient. The copy carries the first recipient's destination, so the name is
  // replaced, the address zeroed and the destination side worked out anew.
  hit.Assign(line_hit_.get());
  hit.SetDestination(pending_[--pending_count_]);
  hit.SetDestinationAddress(0);
  FixUpSide(hit, false);
}

bool TWebWasherFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (pending_count_ > 0) {
    GivePending(hit);
    // The line's bytes were already counted with its first hit.
    bytes = 0;
    return true;
  }
  if (!inherited::ReadHitCounted(hit, bytes)) return false;
  // The format's own copy: the import may hand another hit object next.
  if (pending_count_ > 0) line_hit_->Assign(&hit);
  return true;
}

bool TWebWasherFormat::IsHeaderText(std::string_view line) {
  return BeginsWithText(line, "time_stamp") || line.starts_with('#');
}

bool TWebWasherFormat::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  if (!IsHeaderText(line)) return false;
  // Reading the header here sets the column map before the first data line; ParseLine does the
  // same for a header that reaches it, and reading one twice changes nothing.
  ReadHeader(line);
  return true;
}

void TWebWasherFormat::ReadHeader(std::string_view line) {
  // Without a policy column the present map stands. With one, the columns from the sender on move
  // up by one (sender 2 to 3, recipients 3 to 4), and so does the column of the message key.
  if (!WebWasherNamesPolicy(line)) return;
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 0);
  SetIndex(A::UserIP, 1);
  SetIndex(A::Profile, 2);
  SetIndex(A::User, 3);
  SetIndex(A::Site, 4);
  SetIndex(A::Status, 5);
  SetIndex(A::DestinationSize, 6);
  ComputeHighestIndex();
  key_column_ = kPolicyKeyColumn;
}

bool TWebWasherFormat::ParseLine(std::string_view line, THit& hit) {
  if (pending_count_ > 0) {
    // Reached only when a caller reads lines past ReadHitCounted.
    GivePending(hit);
    return true;
  }
  if (IsHeaderText(line)) {
    ReadHeader(line);
    return false;
  }
  bool parsed = false;
  try {
    parsed = inherited::ParseLine(line, hit);
  } catch (...) {
    // A line that raises (its date) gives no hit, nor do its recipients.
    pending_count_ = 0;
    throw;
  }
  if (!parsed) {
    pending_count_ = 0;
    return false;
  }
  // The key is tested after the parse, so a line that gave no hit does not mark its message as
  // seen. A line too short to hold the key is not checked for repeats.
  if (key_column_ < FieldCount() && !seen_.Add(Field(key_column_))) {
    // The message was logged before: neither it nor its recipients again.
    pending_count_ = 0;
    return false;
  }
  return true;
}

void TWebWasherFormat::Split(std::string_view line) {
  SetFieldCount(SplitQuotedFields(line, ' ', GetFields(), false));
  if (!line.starts_with('[') || FieldCount() < 2) return;
  // "[05/Jan/2026:10:00:01 +0100]": the date and its zone are one column.
  const std::string_view date = Field(0);
  const std::string_view zone = Field(1);
  // Joined only when a single character parts the two fields in the line, since the new field is
  // one slice over both: "[05/Jan/2026:10:00:01" and "+0100]" become one column.
  if (date.data() + date.size() + 1 != zone.data()) return;
  SetField(0, line.substr(0, static_cast<std::size_t>(zone.data() + zone.size() - line.data())));
  std::span<std::string_view> fields = GetFields();
  // Later fields move down by one, so that the client is column 1 as the map expects. Going
  // upward, each field is read before it is overwritten.
  for (int field = 1; field + 1 < FieldCount(); ++field) fields[field] = fields[field + 1];
  SetFieldCount(FieldCount() - 1);
}

bool TWebWasherFormat::GetSizes(THit& hit) {
  if (!sizes_swapped_) return inherited::GetSizes(hit);
  hit.SetBytesIn(GetDestinationSize());
  hit.SetBytesOut(GetSourceSize());
  return true;
}

TDateTime TWebWasherFormat::GetDateTime() {
  std::string_view stamp = GetField(TIndexAttribute::Date);
  // "[05/Jan/2026:10:00:01 +0100]" loses its bracket and parts at the first colon: date
  // "05/Jan/2026", time "10:00:01", cut at the blank or closing bracket, whichever comes first.
  // The zone takes no part in the result.
  if (!stamp.empty()) stamp.remove_prefix(1);
  const std::size_t colon = stamp.find(':');
  if (colon == std::string_view::npos) return DateToDateTime(stamp);
  std::string_view time = stamp.substr(colon + 1);
  time = time.substr(0, std::min(time.find(' '), time.find(']')));
  return DateTimeOf(stamp.substr(0, colon), time);
}

int TWebWasherFormat::GetStatus() {
  return GetField(TIndexAttribute::Status) == "2508" ? kStatusSuccessful : kStatusFailed;
}

int TWebWasherFormat::GetProtocol() { return kProtocolSMTP; }

// This getter also fills the recipient queue. For "ann,bob, cy" it returns "ann" and queues "bob"
// and "cy", which GivePending hands out as "cy", then "bob".
std::string_view TWebWasherFormat::GetSite() {
  const std::string_view recipients = inherited::GetSite();
  const std::size_t comma = recipients.find(',');
  // Emptied before the early return, so that a line with one recipient does not inherit an older
  // queue.
  pending_count_ = 0;
  if (comma == std::string_view::npos) return recipients;
  // Queued in line order and given from the last back.
  std::string_view rest = recipients.substr(comma + 1);
  while (!rest.empty()) {
    static const TCharSet kWebWasherBlanks(" ");
    const std::string_view recipient = TrimChars(NextToken(rest, ','), kWebWasherBlanks);
    if (recipient.empty()) continue;
    // The strings are kept and reused between lines; pending_count_, not the vector's size, tells
    // how many are live. The names are copied because they are given on later calls.
    if (pending_count_ == pending_.size()) pending_.emplace_back();
    pending_[pending_count_++].assign(recipient);
  }
  return recipients.substr(0, comma);
}

// --- WebWasher Squid Additional -----------------------------------------------------

bool TWebWasherAdditionalFormat::Recognise(std::string_view head) {
  return BeginsWithText(head, "src_ip");
}

bool TWebWasherAdditionalFormat::IsHeaderLine(std::string_view line, int32_t line_number) {
  return BeginsWithText(line, "src_ip") || inherited::IsHeaderLine(line, line_number);
}

// --- WebWasher Proxy ----------------------------------------------------------------

TWebWasherProxy::TWebWasherProxy() {
  SetSeparator("\t");
  // An empty column must keep its place, or the numbers after it would point at the wrong fields.
  SetKeepEmpty(true);
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::Status, 2);
  // User and UserIP both read column 3, so the client's address also stands as the user.
  SetIndex(A::UserIP, 3);
  SetIndex(A::User, 3);
  SetIndex(A::Profile, 4);
  SetIndex(A::SourceSize, 6);
  SetIndex(A::HTTPMethod, 8);
  SetIndex(A::Resource, 9);
}

bool TWebWasherProxy::Recognise(std::string_view head) {
  return WebWasherStartsWithDigit(head) && ContainsChar(head, '\t');
}

int TWebWasherProxy::GetStatus() {
  return EqualsText(GetField(TIndexAttribute::Status), "Block") ? kStatusBlocked
                                                                : kStatusSuccessful;
}

// --- WebWasher Content Reporter -----------------------------------------------------

TWebWasherContentReporter::TWebWasherContentReporter() {
  SetSeparator(",");
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Resource, 2);
  SetIndex(A::Profile, 3);
  SetIndex(A::UserIP, 4);
  SetIndex(A::User, 5);
}

bool TWebWasherContentReporter::Recognise(std::string_view head) {
  if (head.starts_with('-') && StringContains(head, "Date Time,")) return true;
  return WebWasherStartsWithDigit(head) && ContainsChar(head, ',');
}

bool TWebWasherContentReporter::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  if (line.starts_with('-')) return true;
  // More than a test: Split remaps the columns when the line is the "Date Time" one.
  Split(line);
  return FieldCount() > 0 && Field(0) == "Date Time";
}

void TWebWasherContentReporter::Split(std::string_view line) {
  SetFieldCount(SplitQuotedFields(line, ',', GetFields(), KeepEmpty()));
  if (FieldCount() > 0 && Field(0) == "Date Time") MapColumnLine();
}

void TWebWasherContentReporter::MapColumnLine() {
  using A = TIndexAttribute;
  static constexpr struct {
    std::string_view name;
    TIndexAttribute attribute;
  } kWebWasherReportColumns[] = {{"Date Time", A::Date},
                                 {"URL", A::Resource},
                                 {"URL Category", A::Profile},
                                 {"Client IP", A::UserIP},
                                 {"User Name", A::User}};
  // The default numbers go first, so a column the report leaves out does not keep pointing at
  // another's place. "Date Time,Client IP,URL" gives Date 0, UserIP 1 and Resource 2, with Profile
  // and User unmapped.
  ClearIndices();
  for (int field = 0; field < FieldCount(); ++field) {
    for (const auto& column : kWebWasherReportColumns) {
      if (EqualsText(Field(field), column.name)) SetIndex(column.attribute, field);
    }
  }
  ComputeHighestIndex();
}

bool TWebWasherContentReporter::IsValid() {
  // Data lines start with their date's digit; this turns away column and dash lines that reach the
  // parse.
  return FieldCount() > 0 && WebWasherStartsWithDigit(Field(0));
}

TDateTime TWebWasherContentReporter::GetDateTime() {
  const std::string_view stamp = GetField(TIndexAttribute::Date);
  // One column holds both parts: "01/05/2026 10:00:01" splits at its first blank, and a stamp
  // without one is read as a date alone.
  const std::size_t blank = stamp.find(' ');
  if (blank == std::string_view::npos) return DateToDateTime(stamp);
  return DateTimeOf(stamp.substr(0, blank), stamp.substr(blank + 1));
}

int TWebWasherContentReporter::GetProtocol() { return kProtocolHTTP; }
