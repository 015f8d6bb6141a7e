/*
 * Collects a mail's sender, recipients, text and attachment paths into one platform message and
 * hands it to the Simple MAPI layer. Result codes go through Check, which raises an error with the
 * table's text unless the code is success or a user's cancel. Logon and Logoff manage session_,
 * which Send passes along even when it is 0.
 */
#include "foundation/net/AdvMAPIs.h"

#include <array>
#include <string_view>

#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "platform/SimpleMapi.h"

namespace {

// The index is the result code, so the order must not change and the empty entry has to stay to
// keep code 8 and above in place. The last code held is 26; 7 and 27 both fall through to
// "Unspecified error [7]" and "Unspecified error [27]".
constexpr std::array<std::string_view, 27> kMAPIErrorTexts = {
    "Operation was successful",
    "The user canceled one of the dialog boxes.",
    "One or more unspecified errors occurred.",
    "There was no default logon, and the user failed to log on successfully when the logon "
    "dialog box was displayed.",
    "An attachment could not be written to a temporary file because there was not enough space "
    "on the disk.",
    "There was insufficient memory to save the message.",
    "Access denied.",
    {},  // 7 has no text of its own
    "There are too many sessions open simultaneously.",
    "There were too many file attachments.",
    "There were too many recipients.",
    "An attachment could not be located at the specified path. Either the drive letter was "
    "invalid, the path was not found on that drive, or the file was not found in that path.",
    "The specified attachment could not be opened.",
    "An attachment could not be written to a temporary file.",
    "A recipient did not appear in the address list.",
    "The recipient type was invalid.",
    "No messages.",
    "An invalid message identifier was provided.",
    "The text in the message was too large.",
    "An invalid session handle was provided.",
    "Type not supported.",
    "The name requested has not been or could not be resolved to a unique address list entry.",
    "Message in use.",
    "Network failure.",
    "The value of the edit fields was outside the range of 0 through 4.",
    "One or more recipients were invalid or did not resolve to any address.",
    "The operation was not supported by the underlying messaging system.",
};

constexpr uint32_t kSuccess = 0;
constexpr uint32_t kUserAbort = 1;

// Trims every entry in place and adds it as a recipient of the class.
void AddRecipients(TAdvStrings& list, platform::MapiRecipientClass recipient_class,
                   platform::MapiMessage& message) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    list.SetString(i, StringTrim(list.GetString(i)));
    // Reads the entry back from the list, so the message carries the same trimmed text that the
    // list now holds.
    message.recipients.push_back({recipient_class, list.GetString(i)});
  }
}

}  // namespace

std::string MAPIErrorText(uint32_t code) {
  if (code < kMAPIErrorTexts.size() && !kMAPIErrorTexts[code].empty()) {
    return std::string(kMAPIErrorTexts[code]);
  }
  return Format("Unspecified error [%d]", {code});
}

TAdvMAPI::TAdvMAPI()
    : body_(MakeRef<TAdvStrings>()),
      to_(MakeRef<TAdvStrings>()),
      cc_(MakeRef<TAdvStrings>()),
      bcc_(MakeRef<TAdvStrings>()),
      attachments_(MakeRef<TAdvStrings>()) {
  // Body and attachments keep the list's default separator; only the recipient lists are set to
  // split at commas.
  to_->SetSeparator(",");
  cc_->SetSeparator(",");
  bcc_->SetSeparator(",");
}

TAdvMAPI::~TAdvMAPI() {
  // An exception leaving a destructor would end the program, so a failing Logoff is swallowed
  // here, while a direct call to Logoff still raises it.
  try {
    Logoff();
  } catch (...) {
    // A failed log-off leaves nothing to release on this side.
  }
}

void TAdvMAPI::Check(const std::string& method, uint32_t code) const {
  if (code != kSuccess && code != kUserAbort) Error(method, MAPIErrorText(code));
}

void TAdvMAPI::Logon() {
  uintptr_t session = 0;
  Check("Logon", platform::MapiLogon(0, profile_, password_, platform::kMapiNewSession, session));
  // Reached only when Check passes, so a failed logon leaves the former session_ untouched.
  session_ = session;
}

void TAdvMAPI::Logoff() {
  if (session_ == 0) return;
  const uintptr_t session = session_;
  // Cleared before the call that may raise, so a failed log-off is not tried again by the
  // destructor.
  session_ = 0;
  Check("Logoff", platform::MapiLogoff(session));
}

bool TAdvMAPI::Send() {
  platform::MapiMessage message;
  message.subject = subject_;
  message.note_text = body_->GetAsText();
  if (!from_.empty()) {
    message.recipients.push_back({platform::MapiRecipientClass::Originator, from_});
  }
  // An empty To list also drops Cc and Bcc, though an originator added above stays in the message.
  if (to_->Count() > 0) {
    AddRecipients(*to_, platform::MapiRecipientClass::To, message);
    AddRecipients(*cc_, platform::MapiRecipientClass::Cc, message);
    AddRecipients(*bcc_, platform::MapiRecipientClass::Bcc, message);
  }
  for (int32_t i = 0; i < attachments_->Count(); ++i) {
    message.attachment_paths.push_back(attachments_->GetString(i));
  }
  uint32_t flags = platform::kMapiLogonUI;
  if (show_dialog_) flags |= platform::kMapiDialog;
  const uint32_t result = platform::MapiSendMail(session_, parent_window_, message, flags);
  Check("Send", result);
  // Check has raised for all codes but 0 and 1, so false stands for the cancel code alone.
  return result == kSuccess;
}
