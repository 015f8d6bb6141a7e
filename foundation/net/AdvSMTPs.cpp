/*
 * Sends mail over SMTP on top of the socket transport: each command is one line, and its reply is
 * read before the next goes out. Connect takes the greeting and says HELO; Send then runs MAIL,
 * RCPT, DATA, the message and the closing dot in that fixed order. TAdvMail keeps this sequence
 * and redefines the recipient, header and message steps to add Cc, Bcc and a multipart body with
 * Base64 attachments. A reply code of 400 or more raises an error and ends the sequence.
 */
#include "foundation/net/AdvSMTPs.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"

namespace {

constexpr std::string_view kSmtpLineEnd = "\r\n";
// Attachments: bytes per Base64 line, and lines gathered per write.
constexpr int32_t kAttachmentBlock = 54;
// One write covers 54 * 256 = 13824 file bytes. Each 54-byte block becomes 72 Base64 characters
// plus CR LF, so a full write is 74 * 256 = 18944 bytes. The block size must stay a multiple of 3,
// or padding would appear inside the data.
constexpr int32_t kBlocksPerWrite = 256;
// Server replies are lines of at most 512 bytes; a longer line than this is
// not a reply.
constexpr std::size_t kMaximumReplyLine = 65536;
// A reply of more lines than this is a server that never finishes one (the
// longest real replies, extended greetings, have a few dozen).
constexpr int32_t kMaximumReplyLines = 1000;

// The text without CR and LF, for a command or header line.
std::string LineText(std::string_view text) {
  // A line break inside a value would end the command or header early and turn the rest into a
  // line of its own.
  return StringReplace(StringReplace(text, "\r", "", true), "\n", "", true);
}

// The text as a MIME quoted string: in double quotes, with '\' and '"'
// escaped by a '\', and without CR and LF.
std::string QuotedText(std::string_view text) {
  std::string quoted = "\"";
  for (char c : LineText(text)) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

// Appends one body line (which may hold CR, LF or CR LF breaks) as lines
// ending with CR LF, each with a '.' in front when it begins with '.'.
void AppendBodyLine(std::string& out, std::string_view line) {
  // The extra dot keeps a body line of "." from ending the message; the receiver removes it.
  // "a\r\n.b" goes out as the lines "a" and "..b". An empty text gives one empty line, while a
  // break at the very end adds none: "a\n" is just "a".
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find_first_of("\r\n", start);
    const std::string_view piece =
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!piece.empty() && piece.front() == '.') out.push_back('.');
    out.append(piece);
    out.append(kSmtpLineEnd);
    if (end == std::string_view::npos) return;
    start = end + 1;
    if (line[end] == '\r' && start < line.size() && line[start] == '\n') ++start;
    if (start == line.size()) return;
  }
}

}  // namespace

// --- TAdvSMTP -------------------------------------------------------------------------

TAdvSMTP::TAdvSMTP() : recipients_(MakeRef<TAdvStrings>()), body_(MakeRef<TAdvStrings>()) {
  recipients_->SetSeparator(";");
}

void TAdvSMTP::Connect(const std::string& address) {
  inherited::Connect(address);
  // The server speaks first, so its greeting must be read before HELO or every later reply would
  // be matched to the wrong command.
  ReadReply();
  Command("HELO " + LineText(GetLocalHostName()));
}

void TAdvSMTP::Send() {
  // Checked before MAIL so that no transaction is begun for nothing. Only recipients_ counts; Cc
  // or Bcc entries alone do not suffice.
  if (recipients_->Count() == 0) Error("Send", "No recipients specified");
  Command("MAIL FROM: <" + LineText(from_) + ">");
  SendRecipients();
  Command("DATA");
  SendMessage();
  // Ends the message only at the start of a line, so whatever SendMessage writes must finish with
  // CR LF.
  Command(".");
}

void TAdvSMTP::ReadLine(std::string& line) {
  line.clear();
  char c = 0;
  for (;;) {
    // Reading single bytes takes nothing beyond the line end, so no buffer has to be kept between
    // calls.
    Read(&c, 1);
    if (c == '\n') return;
    if (c == '\r') continue;
    if (line.size() == kMaximumReplyLine) Error("ReadLine", "Reply line too long");
    line.push_back(c);
  }
}

void TAdvSMTP::ReadReply() {
  std::string line;
  ReadLine(line);
  reply_code_ = StringToInteger(std::string_view(line).substr(0, 3));
  reply_text_ = line.size() > 4 ? line.substr(4) : std::string();
  // A '-' after the code marks a reply that goes on: "250-name" gives code 250 and text "name",
  // and more lines are read. Code and text stay those of the first line. The reply is read to its
  // end before the code is judged.
  for (int32_t lines = 1; line.size() >= 5 && line[3] == '-'; ++lines) {
    if (lines == kMaximumReplyLines) {
      Error("ReadReply", "Reply of more than " + IntegerToString(kMaximumReplyLines) + " lines");
    }
    ReadLine(line);
  }
  if (reply_code_ >= 400) {
    Error("Receive", reply_text_ + "[" + IntegerToString(reply_code_) + "]");
  }
}

void TAdvSMTP::SendText(const std::string& text) {
  std::string line;
  line.reserve(text.size() + kSmtpLineEnd.size());
  line.append(text).append(kSmtpLineEnd);
  Write(line.data(), static_cast<int32_t>(line.size()));
}

void TAdvSMTP::Command(const std::string& text) {
  SendText(text);
  ReadReply();
}

void TAdvSMTP::SendRcptList(const TAdvStrings& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    Command("RCPT TO: <" + LineText(list.GetString(i)) + ">");
  }
}

void TAdvSMTP::SendRecipients() { SendRcptList(*recipients_); }

void TAdvSMTP::SendHeaders() {
  SendText("From: " + LineText(from_));
  std::string to = "To: ";
  for (int32_t i = 0; i < recipients_->Count(); ++i) {
    if (i > 0) to.push_back(',');
    to.append("<").append(LineText(recipients_->GetString(i))).append(">");
  }
  SendText(to);
}

void TAdvSMTP::SendBody() {
  std::string out;
  for (int32_t i = 0; i < body_->Count(); ++i) AppendBodyLine(out, body_->GetString(i));
  if (!out.empty()) Write(out.data(), static_cast<int32_t>(out.size()));
}

void TAdvSMTP::SendMessage() {
  SendHeaders();
  SendText("");
  SendBody();
}

// --- TAdvMail -------------------------------------------------------------------------

TAdvMail::TAdvMail()
    : attachments_(MakeRef<TAdvStrings>()),
      cc_(MakeRef<TAdvStrings>()),
      bcc_(MakeRef<TAdvStrings>()) {
  cc_->SetSeparator(";");
  bcc_->SetSeparator(";");
}

void TAdvMail::Send() {
  // Rounded half to even, as the system's rounding of reals does.
  const double seconds = std::nearbyint((DateNow() - kUnixEpochDay) * 86400.0);
  // Must be set before the inherited Send, since headers and parts all use it. A time 1.5 days
  // after the epoch gives 129600 as the leading digits.
  boundary_ = Int64ToString(static_cast<int64_t>(seconds)) +
              IntegerBytesToHex(static_cast<int32_t>(GetLocalIP())) + "==";
  inherited::Send();
}

void TAdvMail::SendRecipients() {
  inherited::SendRecipients();
  SendRcptList(*cc_);
  // Bcc entries are named to the server only here; SendHeaders writes no line for them.
  SendRcptList(*bcc_);
}

void TAdvMail::SendHeaders() {
  inherited::SendHeaders();
  SendText("Cc: " + LineText(cc_->GetAsText()));
  SendText("Subject: " + LineText(subject_));
  SendText("Date: " + RFCDateText(DateNow()));
  SendText("MIME-Version: 1.0");
  SendText("Content-Type: multipart/mixed; boundary=\"" + boundary_ + "\"");
  SendText("Content-Transfer-Encoding: 7bit");
}

void TAdvMail::SendMessage() {
  SendHeaders();
  SendText("");
  SendText("--" + boundary_);
  SendText("Content-Type: " + LineText(content_type_));
  SendText("Content-Disposition: inline");
  SendText("");
  SendBody();
  for (int32_t i = 0; i < attachments_->Count(); ++i) SendAttachment(attachments_->GetString(i));
  // The line break before a boundary belongs to the boundary, so this empty line keeps the last
  // part's own line end intact.
  SendText("");
  SendText("--" + boundary_ + "--");
}

void TAdvMail::SendAttachment(const std::string& path) {
  SendText("");
  SendText("--" + boundary_);
  SendText("Content-Type: application/octet-stream");
  SendText("Content-Disposition: attachment; filename=" + QuotedText(PathFilename(path)));
  SendText("Content-Transfer-Encoding: base64");
  SendText("");

  TRef<TAdvFile> file = TAdvFile::CreateOpen(path, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  int64_t remaining = file->GetSize();
  std::string bytes(static_cast<std::size_t>(kAttachmentBlock * kBlocksPerWrite), '\0');
  std::string out;
  out.reserve(static_cast<std::size_t>(kBlocksPerWrite) *
              (Base64EncodedLength(kAttachmentBlock) + kSmtpLineEnd.size()));
  while (remaining > 0) {
    // Every chunk but the last is full: 20000 bytes are read as 13824 and 6176. Short blocks, and
    // so Base64 padding, can occur only at the end of the file. An empty file writes no data
    // lines.
    const auto chunk = static_cast<int32_t>(std::min<int64_t>(remaining, bytes.size()));
    file->Read(bytes.data(), chunk);
    remaining -= chunk;
    out.clear();
    for (int32_t offset = 0; offset < chunk; offset += kAttachmentBlock) {
      const auto block = static_cast<std::size_t>(std::min(kAttachmentBlock, chunk - offset));
      const std::size_t at = out.size();
      out.resize(at + Base64EncodedLength(block));
      Base64EncodeBlock(bytes.data() + offset, out.data() + at, block);
      out.append(kSmtpLineEnd);
    }
    // Written without the dot step of SendBody, because Base64 lines never begin with '.'.
    Write(out.data(), static_cast<int32_t>(out.size()));
  }
}
