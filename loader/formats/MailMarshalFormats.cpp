/*
 * Turns a log in which many lines describe one SMTP session into mail hits. ParseLine finds the
 * session by its number, or opens one, and lets the line add what it knows: addresses, direction,
 * failure or host. A closing text goes to EndSession, which settles size, end time and sender
 * before handing the session to Complete; BuildHit makes a hit from such a session. Lines carry
 * only a time of day, so Open has to set file_date_ before the first line is parsed.
 */
#include "loader/formats/MailMarshalFormats.h"

#include <array>
#include <span>
#include <cmath>
#include <limits>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// Columns of a line (from 0): the session, the time of day, the text.
constexpr std::size_t kMailMarshalSessionWidth = 4;
constexpr std::size_t kMailMarshalTimeAt = 5;
constexpr std::size_t kMailMarshalTimeWidth = 12;
constexpr std::size_t kMailMarshalTextAt = 18;
// The text starts at column 18, so a line that passes this check has at least two characters of
// text and the substr calls in ParseLine stay in range.
constexpr std::size_t kMailMarshalShortestLine = 20;

constexpr std::string_view kMailMarshalDOSHost = "Creating new connection list for DOS for host";
constexpr std::string_view kMailMarshalConnected = "Connected to Host";
constexpr std::string_view kMailMarshalReceived = "Received Mail Message";
constexpr std::string_view kMailMarshalFinalQuit = "Sending final QUIT msg";

bool IsMailMarshalDigit(char c) { return c >= '0' && c <= '9'; }

// The words of a message text: as many as the span holds, so a text of more
// words than the one sought counts as the span's size.
int MailMarshalWords(std::string_view text, std::span<std::string_view> words) {
  return SplitFields(text, ' ', words, false);
}

// The address after "MAIL FROM:" or "RCPT TO:": blanks and "<" trimmed, cut
// at ">".
std::string_view MailMarshalAddress(std::string_view text) {
  static const TCharSet kOpening(" <");
  return CutAtChar(TrimChars(text, kOpening), '>');
}

// Fits a 64-bit value into the hit's 32-bit fields: negatives become 0, and 5000000000 becomes
// 4294967295 instead of wrapping round to 705032704.
uint32_t MailMarshalClamp(int64_t value) {
  if (value <= 0) return 0;
  return value >= std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(value);
}

}  // namespace

// --- TMailMarshalCacheEntry -----------------------------------------------------

void TMailMarshalCacheEntry::CopyFrom(const TSMTPHit& message) {
  inherited::CopyFrom(message);
  // A message of another type has no host or direction to give, so these three fields then keep
  // their values.
  if (const auto* session = dynamic_cast<const TMailMarshalCacheEntry*>(&message)) {
    HostAddress = session->HostAddress;
    HostPort = session->HostPort;
    Outgoing = session->Outgoing;
  }
}

// An entry used again must not carry the host or direction of its previous session into the next
// one.
void TMailMarshalCacheEntry::Recycled() {
  HostAddress = 0;
  HostPort = 0;
  Outgoing = false;
}

void TMailMarshalCacheEntry::BuildHit(THit& hit, int64_t& bytes) const {
  hit.Clear();
  hit.SetDateTime(Start);
  // Times are in days, so the difference is scaled to milliseconds: a session from 10:00:00 to
  // 10:00:02 gives 2000. Rounding absorbs the small error of the floating-point day fraction.
  hit.SetDuration(
      MailMarshalClamp(std::llround(std::fabs(End - Start) * kMillisecondsPerDay)));
  hit.SetProtocol(kProtocolSMTP);
  hit.SetSource(Sender());
  hit.SetDestination(Recipient());
  // The logged host is the other end of the connection: the destination when mail goes out, the
  // source when it comes in.
  if (Outgoing) {
    hit.SetDestinationAddress(HostAddress);
    hit.SetDestinationPort(HostPort);
  } else {
    hit.SetSourceAddress(HostAddress);
    hit.SetSourcePort(HostPort);
  }
  hit.SetStatus(Failed ? kStatusFailed : kStatusSuccessful);
  hit.SetBytesIn(MailMarshalClamp(SizeIn));
  bytes = BytesConsumed;
}

// --- TMailMarshalReceiverSenderFormat --------------------------------------------

TMailMarshalReceiverSenderFormat::TMailMarshalReceiverSenderFormat()
    : inherited(MakeRef<TMailMarshalCache>()) {
  GetUnspecified(unspecified_);
}

bool TMailMarshalReceiverSenderFormat::Recognise(std::string_view head) {
  return BeginsWithText(head, "Product Version 6.1.");
}

void TMailMarshalReceiverSenderFormat::Open() {
  inherited::Open();
  const TStreamInput* input = Input();
  const double modified = input ? input->GetModified() : 0;
  if (modified > 0) {
    // Only the whole day is kept; ParseLine adds each line's time of day to it.
    file_date_ = std::floor(modified);
    return;
  }
  // Better a day that may be wrong, said so, than no hits at all.
  file_date_ = std::floor(CurrentDate());
  if (input) {
    input->Issues()->Add(
        "The date the log was last written is unknown: its sessions are dated today",
        TInputIssueStyle::Date, -1, -1);
  }
}

void TMailMarshalReceiverSenderFormat::Reset() {
  inherited::Reset();
  Messages().Clear();
  Cache().Clear();
}

void TMailMarshalReceiverSenderFormat::ReadSMTPText(TMailMarshalCacheEntry& session,
                                                    std::string_view text, bool received) {
  if (text.starts_with('<')) {
    text.remove_prefix(1);
    if (text.ends_with('>')) text.remove_suffix(1);
  }
  const bool reply = !text.empty() && IsMailMarshalDigit(text.front());
  // Whoever spoke last: a command either way or a reply received makes the
  // session outgoing; a reply sent makes it incoming.
  session.Outgoing = !reply || received;
  if (BeginsWithText(text, "MAIL FROM:")) {
    session.SetSender(MailMarshalAddress(text.substr(10)));
  } else if (BeginsWithText(text, "RCPT TO:")) {
    session.AddRecipient(MailMarshalAddress(text.substr(8)));
  } else if (text.starts_with('5')) {
    // One reply beginning with 5 marks the whole session as failed; later successful replies don't
    // clear it.
    session.Failed = true;
  }
}

void TMailMarshalReceiverSenderFormat::EndSession(TMailMarshalCacheEntry& session,
                                                  std::string_view number,
                                                  std::string_view text, TDateTime at) {
  std::array<std::string_view, 9> words{};
  // The size is the seventh word of a text of exactly eight. The array has room for nine so that a
  // longer text counts as 9 and isn't mistaken for eight; with any other count SizeIn stays as it
  // was.
  if (MailMarshalWords(text, words) == 8) session.SizeIn = StringToInt64(words[6]);
  // A session that ends at an earlier time of day than it began crossed
  // midnight.
  session.End = at < session.Start ? at + 1 : at;
  // A bounce has the null sender ("MAIL FROM:<>"); its recipients still
  // count.
  if (session.Sender().empty()) session.SetSender(unspecified_);
  Complete(session, number, true);
}

// Returns false even for lines it understood, since a line never fills the hit itself; finished
// sessions leave through Complete.
bool TMailMarshalReceiverSenderFormat::ParseLine(std::string_view line, THit& hit) {
  (void)hit;
  if (line.size() < kMailMarshalShortestLine || !IsMailMarshalDigit(line.front())) return false;
  const std::string_view number = line.substr(0, kMailMarshalSessionWidth);
  const double time = ParseTime(line.substr(kMailMarshalTimeAt, kMailMarshalTimeWidth));
  // Dropping the whole days leaves just the time of day, so any date part in the parsed time can't
  // shift the session away from file_date_.
  const TDateTime at = file_date_ + (time - std::floor(time));
  const std::string_view text = line.substr(kMailMarshalTextAt);
  TSMTPHit* found = Messages().Find(number);
  if (!found) {
    found = Messages().Obtain(number);
    found->BeginUpdate();
    // Set only when the session is opened, so Start stays the time of its first line.
    found->Start = at;
  }
  auto& session = static_cast<TMailMarshalCacheEntry&>(*found);
  // Counts each line of the session, even one whose text matches nothing below, so that BuildHit
  // reports the bytes of all its lines.
  session.BytesConsumed += static_cast<int32_t>(line.size());
  std::array<std::string_view, 10> words{};
  if (BeginsWithText(text, "TX: ") || BeginsWithText(text, "RX: ")) {
    ReadSMTPText(session, text.substr(4), BeginsWithText(text, "RX"));
  } else if (BeginsWithText(text, kMailMarshalDOSHost)) {
    static const TCharSet kQuote("'");
    // The quoted address is the ninth word. The array holds ten, so a longer text counts as 10 and
    // is passed over.
    if (MailMarshalWords(text, words) == 9) {
      session.HostAddress = ParseIP(TrimChars(words[8], kQuote));
    }
  } else if (BeginsWithText(text, kMailMarshalConnected)) {
    if (MailMarshalWords(text, words) == 7) session.HostAddress = ParseIP(words[3]);
  } else if (BeginsWithText(text, kMailMarshalReceived) ||
             BeginsWithText(text, kMailMarshalFinalQuit)) {
    EndSession(session, number, text, at);
  }
  return false;
}
