#pragma once

// The stand-in for the system's Simple MAPI: a message goes to the user's
// mail client through xdg-email, started with an argument vector (never a
// shell) and waited for. Results are Simple MAPI's codes (0 success, 1 the
// user cancelled or the service is absent, 2 general failure, 11 an
// attachment not found, 12 an attachment that cannot be opened).
//
// There are no MAPI profiles or sessions here: logon and logoff answer 1,
// the code of a system without the service, and keep no session. The mail
// client always opens its compose window, so the send dialog cannot be
// suppressed; the originator and the parent window have no counterpart in
// xdg-email and are not passed.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Simple MAPI's recipient classes.
enum class MapiRecipientClass : uint32_t { Originator = 0, To = 1, Cc = 2, Bcc = 3 };

struct MapiRecipient {
  MapiRecipientClass recipient_class = MapiRecipientClass::To;
  std::string name;
};

struct MapiMessage {
  std::string subject;
  // Lines separated by CR LF, LF or CR.
  std::string note_text;
  std::vector<MapiRecipient> recipients;
  std::vector<std::string> attachment_paths;
};

// The flags of the logon and send calls.
inline constexpr uint32_t kMapiLogonUI = 0x00000001;
inline constexpr uint32_t kMapiNewSession = 0x00000002;
inline constexpr uint32_t kMapiDialog = 0x00000008;

// The program that hands a message to the mail client.
inline constexpr const char* kMailProgram = "xdg-email";

uint32_t MapiLogon(uintptr_t parent_window, const std::string& profile, const std::string& password,
                   uint32_t flags, uintptr_t& session);
uint32_t MapiLogoff(uintptr_t session);

// The arguments given to kMailProgram for a message: "--utf8"; "--subject"
// and "--body" when not empty (the body's CR LF as LF, which the program
// turns back into CR LF); "--to", "--cc" or "--bcc" and the name of each
// recipient, in order (the originator is left out); "--attach" and each path.
// Every value follows its option as an argument of its own, so a value that
// begins with '-' or "mailto:" is taken as text. The subject and the
// recipients lose their CR and LF characters, which would start header
// lines of their own.
std::vector<std::string> MailProgramArguments(const MapiMessage& message);

// Runs kMailProgram and maps its exit code: 0 gives 0; a program that is
// not installed, and a mail client that is not found (exit 3), give 1; a
// missing attachment (exit 2) gives 11; an unreadable one (exit 5) gives 12;
// anything else gives 2.
uint32_t MapiSendMail(uintptr_t session, uintptr_t parent_window, const MapiMessage& message,
                      uint32_t flags);

}  // namespace platform
