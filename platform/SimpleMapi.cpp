#include "platform/SimpleMapi.h"

#include <cerrno>

#include "platform/Processes.h"

namespace platform {

namespace {

constexpr uint32_t kSuccess = 0;
constexpr uint32_t kUserAbort = 1;
constexpr uint32_t kFailure = 2;
constexpr uint32_t kAttachmentNotFound = 11;
constexpr uint32_t kAttachmentOpenFailure = 12;

// The mail program takes LF line ends: CR LF becomes LF, and a CR alone
// (the form the support information is written in) a line end too.
std::string WithLineFeeds(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result.push_back(text[i] == '\r' ? '\n' : text[i]);
  }
  return result;
}

// A subject or an address on one line: the mail client puts them into
// header lines, where a CR or LF would start a header of the text's choice.
std::string WithoutLineBreaks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') result.push_back(c);
  }
  return result;
}

const char* OptionOf(MapiRecipientClass recipient_class) {
  switch (recipient_class) {
    case MapiRecipientClass::To:
      return "--to";
    case MapiRecipientClass::Cc:
      return "--cc";
    case MapiRecipientClass::Bcc:
      return "--bcc";
    case MapiRecipientClass::Originator:
      break;
  }
  return nullptr;
}

}  // namespace

uint32_t MapiLogon(uintptr_t /*parent_window*/, const std::string& /*profile*/,
                   const std::string& /*password*/, uint32_t /*flags*/, uintptr_t& session) {
  session = 0;
  return kUserAbort;
}

uint32_t MapiLogoff(uintptr_t /*session*/) { return kUserAbort; }

std::vector<std::string> MailProgramArguments(const MapiMessage& message) {
  std::vector<std::string> arguments{"--utf8"};
  if (!message.subject.empty()) {
    arguments.push_back("--subject");
    arguments.push_back(WithoutLineBreaks(message.subject));
  }
  if (!message.note_text.empty()) {
    arguments.push_back("--body");
    arguments.push_back(WithLineFeeds(message.note_text));
  }
  for (const MapiRecipient& recipient : message.recipients) {
    if (const char* option = OptionOf(recipient.recipient_class)) {
      arguments.push_back(option);
      arguments.push_back(WithoutLineBreaks(recipient.name));
    }
  }
  for (const std::string& path : message.attachment_paths) {
    arguments.push_back("--attach");
    arguments.push_back(path);
  }
  return arguments;
}

uint32_t MapiSendMail(uintptr_t /*session*/, uintptr_t /*parent_window*/,
                      const MapiMessage& message, uint32_t /*flags*/) {
  ProcessStatus status;
  const int code = RunProcess(kMailProgram, MailProgramArguments(message), status);
  if (code == ENOENT) return kUserAbort;
  if (code != 0 || !status.exited) return kFailure;
  switch (status.exit_code) {
    case 0:
      return kSuccess;
    case 2:
      return kAttachmentNotFound;
    case 3:
      return kUserAbort;
    case 5:
      return kAttachmentOpenFailure;
    default:
      return kFailure;
  }
}

}  // namespace platform
