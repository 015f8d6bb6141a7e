/*
 * Follows SMTP sessions whose lines may be interleaved and completes each one's message. ParseLine
 * cuts the session number and date by column and splits only the dialogue at blanks, so Field(0)
 * is the direction mark. Messages() keeps the open sessions: a greeting adds one, later commands
 * fill it, and the size reply or QUIT hands it to Complete.
 */
#include "loader/formats/MecureFormats.h"

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"

namespace {

// The columns of a line, counted from 0.
constexpr std::size_t kMecureSessionWidth = 5;
constexpr std::size_t kMecureDateAt = 29;
constexpr std::size_t kMecureDateWidth = 20;
constexpr std::size_t kMecureDialogueAt = 58;

std::string_view MecureColumns(std::string_view line, std::size_t at, std::size_t width) {
  // substr throws for a start beyond the end, so a short line gives an empty view instead.
  return at < line.size() ? line.substr(at, width) : std::string_view();
}

// The address of MAIL FROM: or RCPT TO:.
std::string_view MecureAddress(std::string_view argument) {
  static const TCharSet kMecureTrim(",;<>");
  return TrimChars(CutAfterChar(argument, ':'), kMecureTrim);
}

}  // namespace

TMecureMailServerFormat::TMecureMailServerFormat()
    : TMailFieldFormat(MakeRef<TMecureMessages>()) {
  SetSeparator(" ");
}

bool TMecureMailServerFormat::ParseLine(std::string_view line, THit& hit) {
  (void)hit;
  static const TCharSet kMecureBlanks(" ");
  const std::string_view session =
      TrimChars(MecureColumns(line, 0, kMecureSessionWidth), kMecureBlanks);
  if (session.empty()) return false;
  SetFieldCount(0);
  Split(MecureColumns(line, kMecureDialogueAt, std::string_view::npos));
  const std::string_view mark = Field(0);
  const std::string_view command = Field(1);
  auto* message = static_cast<TMecureMessage*>(Messages().Find(session));
  const bool greeting = BeginsWithText(command, "HELO") || BeginsWithText(command, "EHLO");
  if (greeting) {
    // A repeated greeting leaves the open session as it is, and its line is not counted in
    // BytesConsumed.
    if (message) return false;
    // Read before Obtain, so a date that raises leaves no new session behind.
    const TDateTime start =
        DateToDateTime(MecureColumns(line, kMecureDateAt, kMecureDateWidth));
    message = static_cast<TMecureMessage*>(Messages().Obtain(session));
    message->BeginUpdate();
    message->HasData = false;
    message->BytesConsumed = static_cast<int32_t>(line.size());
    message->Start = start;
    return false;
  }
  // Lines of a session whose greeting was not seen are dropped.
  if (!message) return false;
  message->BytesConsumed += static_cast<int32_t>(line.size());
  if (BeginsWithText(mark, "***")) return false;
  if (BeginsWithText(command, "MAIL")) {
    message->SetSender(MecureAddress(Field(2)));
  } else if (BeginsWithText(command, "RCPT")) {
    message->AddRecipient(MecureAddress(Field(2)));
  } else if (BeginsWithText(command, "DATA")) {
    message->HasData = true;
  } else if (BeginsWithText(command, "QUIT")) {
    Complete(*message, session, message->HasData);
  } else if (BeginsWithText(command, "250") && message->HasData &&
             BeginsWithText(Field(3), "bytes") && BeginsWithText(Field(4), "received")) {
    const TDateTime end = DateToDateTime(MecureColumns(line, kMecureDateAt, kMecureDateWidth));
    // In "<-- 250 2048 bytes received" Field(2) is "2048"; a word that is no number gives 0.
    const int32_t size = ParseIntDef(Field(2), 0);
    if (BeginsWithText(mark, "-->")) {
      message->SizeIn = size;
    } else {
      message->SizeOut = size;
    }
    message->End = end;
    Complete(*message, session, true);
  }
  return false;
}
