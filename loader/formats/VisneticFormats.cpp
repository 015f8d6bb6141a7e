/*
 * Reads three mail logs in two ways. The mail server and SMTP formats gather the lines of a
 * session into one message kept under the session's name; their ParseLine returns false
 * throughout, and the message leaves through Complete when the session ends. The router format
 * makes a hit from a single line, and a line with several recipients goes through a queue that
 * ReadHitCounted empties before it reads on.
 */
#include "loader/formats/VisneticFormats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

const TCharSet& VisneticAngles() {
  static const TCharSet kAngles("<>");
  return kAngles;
}

const TCharSet& VisneticValueTrim() {
  static const TCharSet kValueTrim(" <>");
  return kValueTrim;
}

// Whole days of the date plus the time's fraction of a day.
TDateTime VisneticDayAndTime(TDateTime date, double time) {
  // A date of 46027.5 and a time of 1.25 give 46027.25: whatever either value carries of the
  // other's part is dropped.
  return std::trunc(date) + (time - std::floor(time));
}

// The address of a MAIL or RCPT command: after the ":" of `argument`, or
// the next field when the address stands apart ("FROM: <a@x>").
std::string_view VisneticCommandAddress(std::string_view argument, std::string_view next) {
  // "FROM:<a@x>" holds the address itself. "FROM:" alone leaves nothing after the colon, so the
  // next field is taken, as it is when the text there does not start with "<".
  std::string_view text = CutAfterChar(argument, ':');
  if (text.empty() || text.front() != '<') text = next;
  return TrimChars(text, VisneticAngles());
}

}  // namespace

// --- TVisneticFormat -------------------------------------------------------------

TVisneticFormat::TVisneticFormat() { SetSeparator(" "); }

bool TVisneticFormat::Recognise(std::string_view head) {
  return StringContains(head, ">>>") || StringContains(head, "<<<") ||
         StringContains(head, "***");
}

TDateTime TVisneticFormat::LineDateTime() {
  date_text_.assign(Field(3));
  date_text_ += ' ';
  date_text_.append(Field(4));
  date_text_ += ' ';
  date_text_.append(Field(5));
  return VisneticDayAndTime(ParseDate(date_text_), ParseTime(Field(6)));
}

bool TVisneticFormat::ParseLine(std::string_view line, THit& hit) {
  (void)hit;
  SetFieldCount(0);
  Split(line);
  const std::string_view session = Field(1);
  if (session.empty()) return false;
  TSMTPHit* message = Messages().Obtain(session);
  // Counted before the mark is looked at, so that lines which change nothing else still add their
  // bytes.
  message->BytesConsumed += static_cast<int32_t>(line.size());
  const std::string_view mark = Field(8);
  if (mark == "<<<") {
    if (EqualsText(Field(9), "MAIL")) {
      // Read first: a date that fails the line leaves the message as it was.
      const TDateTime start = LineDateTime();
      message->BeginUpdate();
      message->Start = start;
      message->SetSender(VisneticCommandAddress(Field(10), Field(11)));
    } else if (EqualsText(Field(9), "RCPT")) {
      message->AddRecipient(VisneticCommandAddress(Field(10), Field(11)));
    }
  } else if (mark == ">>>") {
    // Just this pair of codes marks a recipient as failed; another 550 reply changes nothing, nor
    // does an address the message does not have.
    if (EqualsText(Field(9), "550") && EqualsText(Field(10), "5.1.1")) {
      if (TSMTPHit* record = message->FindRecipient(TrimChars(Field(11), VisneticAngles()))) {
        record->RecipientFailed = true;
      }
    }
  } else if (mark == "***") {
    message->End = LineDateTime();
    // In "*** Message accepted, size 4096" the mark is field 8, which puts 4096 in field 12. A
    // text that is no number counts as 0.
    message->SizeOut = ParseIntDef(Field(12), 0);
  } else if (EqualsText(mark, "Disconnected")) {
    // The flag is false for a session that disconnects without having named a sender.
    Complete(*message, session, !message->Sender().empty());
  }
  return false;
}

// --- TVisneticSMTPFormat ---------------------------------------------------------

TVisneticSMTPFormat::TVisneticSMTPFormat() {
  SetSeparator(" ");
  SetKeepEmpty(false);
}

bool TVisneticSMTPFormat::Recognise(std::string_view head) {
  return StringContains(head, "  [ 0x") && StringContains(head, " ]  ");
}

void TVisneticSMTPFormat::EndSession(TSMTPHit& message, std::string_view session, int32_t code,
                                     TDateTime end) {
  message.StatusCode = code;
  message.End = end;
  Complete(message, session, true);
}

bool TVisneticSMTPFormat::ParseLine(std::string_view line, THit& hit) {
  (void)hit;
  // The colons in a time such as 10:00:01 have no blank after them, so the first ": " is the one
  // before the command.
  const std::size_t cut = line.find(": ");
  if (cut == std::string_view::npos) return false;
  std::array<std::string_view, 4> head{};
  // Empty pieces are skipped, so the double blank before "[" does not shift the count: date, time,
  // "[" and session are pieces 0 to 3.
  if (SplitFields(line.substr(0, cut), ' ', head, false) < 4) return false;
  const std::string_view session = head[3];
  // Worked out on demand, so an unreadable date does not fail a line that has no use for it.
  const auto line_date_time = [&] {
    return AdjustDateTime(VisneticDayAndTime(ParseDate(head[0]), ParseTime(head[1])));
  };
  SetFieldCount(SplitFields(line.substr(cut + 2), ' ', GetFields(), true));
  const std::string_view command = Field(0);
  // "#MAIL <a@x>" has its address in field 1. In "#MAIL FROM: <a@x>" field 1 has no "<" and there
  // are three fields, so field 2 is used.
  const std::string_view address =
      ExtractAngleAddress(ContainsChar(Field(1), '<') || FieldCount() < 3 ? Field(1) : Field(2));
  TSMTPHit* message = Messages().Find(session);
  if (EqualsText(command, "#MAIL")) {
    // A second #MAIL in an open session is ignored whole, its bytes included.
    if (message) return false;
    // Read before Obtain, so a date that raises leaves no half-made message behind for the
    // session.
    const TDateTime start = line_date_time();
    message = Messages().Obtain(session);
    message->BeginUpdate();
    message->BytesConsumed = static_cast<int32_t>(line.size());
    message->Start = start;
    message->StatusCode = 400;
    message->SetSender(address);
    return false;
  }
  // Without a #MAIL seen first, the session's other lines are dropped.
  if (!message) return false;
  message->BytesConsumed += static_cast<int32_t>(line.size());
  if (EqualsText(command, "#RCPT")) {
    message->AddRecipient(address);
  } else if (BeginsWithText(command, "#QUIT")) {
    // A #QUIT before the first recipient ends nothing; the message stays with its session.
    if (message->HasRecipients()) EndSession(*message, session, 400, line_date_time());
  } else if (BeginsWithText(command, "Error") ||
             (EqualsText(Field(1), "Client") && EqualsText(Field(2), "Session") &&
              EqualsText(Field(3), "Completed"))) {
    EndSession(*message, session, 400, line_date_time());
  } else if (EqualsText(command, "Data") && EqualsText(Field(1), "completed")) {
    // Both values are read before either is stored: a size or date that raises leaves the message
    // open, its size and end unchanged.
    const int64_t size = StringToInt64(Field(8));
    const TDateTime end = line_date_time();
    message->SizeIn = size;
    EndSession(*message, session, 200, end);
  }
  return false;
}

// --- TVisneticRouterFormat -------------------------------------------------------

TVisneticRouterFormat::TVisneticRouterFormat() { SetSeparator(";"); }

bool TVisneticRouterFormat::Recognise(std::string_view head) {
  return StringContains(head, "];[");
}

bool TVisneticRouterFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (pending_.Next(hit, bytes)) return true;
  const bool given = inherited::ReadHitCounted(hit, bytes);
  if (pending_.HasPending()) pending_.Hold(hit, bytes);
  return given;
}

// The queue counts as well as the input, or the recipients of the last line would be lost at the
// end of the log.
bool TVisneticRouterFormat::More() { return pending_.HasPending() || inherited::More(); }

bool TVisneticRouterFormat::ParseLine(std::string_view line, THit& hit) {
  std::string_view rest = line;
  const std::string_view date = NextToken(rest, ';');
  const std::string_view time = NextToken(rest, ';');
  // Drops the "[" of the first part, as the split below takes away just the brackets between
  // parts. A ";" inside a subject does not split it.
  if (!rest.empty()) rest.remove_prefix(1);
  SetFieldCount(SplitByString(rest, "];[", GetFields(), true));
  // Parts 0 to 5 are all read below; a shorter line leaves the hit untouched.
  if (FieldCount() <= 5) return false;
  const auto value = [this](int index) {
    return TrimChars(CutAfterChar(Field(index), ' '), VisneticValueTrim());
  };
  hit.Clear();
  hit.SetDateTime(AdjustDateTime(VisneticDayAndTime(ParseDate(date), ParseTime(time))));
  hit.SetProtocol(kProtocolSMTP);
  hit.SetSource(value(0));
  hit.SetResource(value(4));
  hit.SetStatus(BeginsWithText(value(2), "Delivery Successful") ? kStatusSuccessful
                                                                    : kStatusFailed);
  const double kilobytes = ParseFloat(CutAtChar(Field(3), ' '));
  // "2.5 KB" gives 2560 bytes; a negative size counts as 0.
  hit.SetBytesIn(static_cast<uint32_t>(std::llround(std::max(kilobytes, 0.0) * 1024)));
  const int64_t seconds = std::max(ParseIntDef(CutAtChar(Field(5), ' '), 0), 0);
  // Seconds become milliseconds in 64 bits, so 5000000 seconds stop at the largest 32-bit value
  // instead of wrapping round.
  hit.SetDuration(static_cast<uint32_t>(std::min<int64_t>(seconds * 1000, std::numeric_limits<uint32_t>::max())));
  const std::string_view recipients = value(1);
  if (!ContainsChar(recipients, ',')) {
    hit.SetDestination(recipients);
    return true;
  }
  pending_.Clear();
  std::string_view cursor = recipients;
  while (!cursor.empty()) pending_.Add(TrimChars(NextToken(cursor, ','), VisneticValueTrim()));
  // The reading holds the hit once the line's bytes are known.
  return false;
}
