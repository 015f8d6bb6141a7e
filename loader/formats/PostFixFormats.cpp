/*
 * Gathers the scattered syslog lines of a mail into one record, found by its queue id. Split
 * brings tagged and plain lines to the same field numbers, then ParseLine opens or finds the
 * record and adds the sender, a recipient or the end to it. ParseLine itself returns false
 * throughout; finished mail leaves through Complete.
 */
#include "loader/formats/PostFixFormats.h"

#include <cmath>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"

namespace {

// Field 5 of a split line, where a syslog tag stands when there is one.
constexpr int kPostFixTagField = 5;

}  // namespace

TPostFixFormat::TPostFixFormat() {
  SetSeparator(" ");
  SetNameValueSeparator("=");
  GetUnspecified(unspecified_);
}

void TPostFixFormat::Split(std::string_view line) {
  // Example: "mx daemon: [ID 197553 mail.info] 4A1B2C:" would split the tag into three fields.
  // With its two inner blanks made "_", it is one field at place 5, and closing that gap puts
  // "4A1B2C:" there instead.
  const std::size_t tag = line.find(": [ID ");
  if (tag == std::string_view::npos) {
    SetFieldCount(SplitFields(line, ' ', GetFields(), KeepEmpty()));
    return;
  }
  // The blank after "ID" and the next one before the tag's "]" join the
  // tag into one field, which is then dropped.
  tagged_line_.assign(line);
  const std::size_t after_id = tag + 5;
  const std::size_t close = line.find(']', after_id);
  tagged_line_[after_id] = '_';
  const std::size_t next = line.find(' ', after_id + 1);
  if (next != std::string_view::npos && next < close) tagged_line_[next] = '_';
  const std::span<std::string_view> fields = GetFields();
  // The fields are views into tagged_line_, so it must stay unchanged until the line has been
  // dealt with.
  int count = SplitFields(tagged_line_, ' ', fields, KeepEmpty());
  if (count > kPostFixTagField) {
    for (int i = kPostFixTagField; i + 1 < count; ++i) fields[i] = fields[i + 1];
    --count;
  }
  SetFieldCount(count);
}

void TPostFixFormat::Open() {
  inherited::Open();
  last_day_.Forget();
}

TDateTime TPostFixFormat::LineDay(std::string_view month, std::string_view day) {
  TDateTime value = 0;
  // A hit here skips both the placing of the year and the date parsing.
  if (last_day_.Find(month, day, value)) return value;
  const int year = SyslogYearOf(MonthAbbrevToNumber(month), ParseIntDef(day, 0), Input());
  date_text_.assign(month);
  date_text_ += '/';
  date_text_.append(day);
  date_text_ += '/';
  date_text_ += std::to_string(year);
  // Raises before anything is kept.
  value = std::trunc(ParseDate(date_text_));
  last_day_.Keep(month, day, value);
  return value;
}

TDateTime TPostFixFormat::LineDateTime() {
  const TDateTime day = LineDay(Field(0), Field(1));
  const double time = ParseTime(Field(2));
  // Just the fraction of the parsed time is added, so a whole-day part coming with it cannot move
  // the date.
  return day + (time - std::floor(time));
}

bool TPostFixFormat::ParseLine(std::string_view line, THit& hit) {
  (void)hit;
  SetFieldCount(0);
  Split(line);
  if (FieldCount() <= 3 || !ContainsChar(Field(5), ':')) return false;
  const std::string_view id = CutAtChar(Field(5), ':');
  TSMTPHit* message = Messages().Find(id);
  if (!message) {
    // Read first: a line whose date fails begins no message.
    const TDateTime start = LineDateTime();
    message = Messages().Obtain(id);
    message->BeginUpdate();
    message->Start = start;
  }
  message->BytesConsumed += static_cast<int32_t>(line.size());
  static const TCharSet kPostFixAddressTrim(",<>");
  static const TCharSet kPostFixComma(",");
  const std::string_view details = Field(6);
  const auto address = [&] {
    const std::string_view value = CutAfterChar(details, '=');
    return value == "<>," ? std::string_view(unspecified_)
                          : TrimChars(value, kPostFixAddressTrim);
  };
  if (BeginsWithText(details, "from=")) {
    message->SetSender(address());
    message->SizeOut = ParseIntDef(TrimChars(CutAfterChar(Field(7), '='), kPostFixComma), 0);
  } else if (BeginsWithText(details, "to=")) {
    // Read before the recipient is added, so a line with a bad date adds none.
    const TDateTime end = LineDateTime();
    std::string_view status;
    ValueOfField("status=", 7, status);
    TSMTPHit* recipient = message->AddRecipient(address());
    // Every status but "sent" marks the recipient failed, a deferral included; a later "sent" line
    // for the same recipient clears the mark.
    recipient->RecipientFailed = !EqualsText(CutAtChar(status, ' '), "sent");
    message->End = end;
  } else if (EqualsText(details, "removed")) {
    Complete(*message, id, true);
  }
  return false;
}
