#pragma once

// Mail straight to an SMTP server.
//
// TAdvSMTP speaks the dialogue (greeting, HELO, MAIL FROM, RCPT TO, DATA, the
// message, "."), reading the server's reply after every command; TAdvMail
// writes a MIME multipart message with Base64 attachments. No authentication,
// no extended greeting and no closing command: the connection ends when the
// object is freed. Reply codes of 400 and above raise EAdvSMTP "Receive";
// socket failures raise EAdvInternet (foundation/net/AdvInternets.h).
//
// Use: create, set From and Recipients (and Cc, Bcc, Subject, Body,
// Attachments, ContentType), Connect("host:port"), Send, free.
//
// Texts that go into commands and header lines (addresses, subject, content
// type, attachment names) have CR and LF removed, so that no value can start
// a line of its own. Body lines are sent with CR LF line ends; a line that
// holds line breaks is sent as the lines it holds; every line that begins
// with '.' is sent with one more '.' in front (the receiver removes it).
//
// The message a TAdvMail sends (each line ends with CR LF):
//   From: <from>
//   To: <r1>,<r2>
//   Cc: <Cc's text, joined by ';'>
//   Subject: <subject>
//   Date: <RFCDateText of now>
//   MIME-Version: 1.0
//   Content-Type: multipart/mixed; boundary="<boundary>"
//   Content-Transfer-Encoding: 7bit
//   (empty line)
//   --<boundary>
//   Content-Type: <content type>
//   Content-Disposition: inline
//   (empty line)
//   <body lines>
//   then per attachment:
//   (empty line)
//   --<boundary>
//   Content-Type: application/octet-stream
//   Content-Disposition: attachment; filename="<file name without folder>"
//     (with '\' and '"' escaped by a '\')
//   Content-Transfer-Encoding: base64
//   (empty line)
//   <Base64 of each 54-byte block of the file, 72 characters for a full block>
//   and at the end:
//   (empty line)
//   --<boundary>--
// The boundary is the seconds from 1970-01-01 to the local time now (rounded),
// the local IPv4 address as eight hex digits of its bytes in network order,
// and "==".

#include <cstdint>
#include <string>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/net/AdvSockets.h"

class TAdvSMTP : public TAdvSocket {
  ADV_CLASS(TAdvSMTP, TAdvSocket)
  ADV_RAISES(EAdvSMTP)

  // Recipients with the delimiter ';', an empty body.
  TAdvSMTP();

  const std::string& From() const { return from_; }
  void SetFrom(const std::string& value) { from_ = value; }
  // Recipient addresses, delimiter ';'.
  TAdvStrings& Recipients() const { return *recipients_; }
  // The lines of the message text.
  TAdvStrings& Body() const { return *body_; }
  // The last server reply: its code and the text of its first line from the
  // fifth character on.
  int32_t ReplyCode() const { return reply_code_; }
  const std::string& ReplyText() const { return reply_text_; }

  // Connects, reads the greeting and sends "HELO " and the local host name.
  void Connect(const std::string& address) override;
  // Sends the message: "No recipients specified" without recipients; then
  // MAIL FROM, the recipients, DATA, the message and ".".
  virtual void Send();

  // Reads one reply (consuming its continuation lines). A line that does not
  // begin with a number raises the conversion error; a code of 400 or more
  // raises "Receive" with the text, '[', the code and ']'; a reply of more
  // than 1,000 lines raises "Reply of more than 1000 lines".
  virtual void ReadReply();
  // The bytes up to and including the next LF, without CR and LF; a line of
  // more than 64 KiB raises "Reply line too long".
  virtual void ReadLine(std::string& line);
  // Sends the text and CR LF.
  virtual void SendText(const std::string& text);
  // "RCPT TO: <address>" and its reply for every address of the list.
  virtual void SendRcptList(const TAdvStrings& list);
  // "From: " and "To: " (every recipient in angle brackets, joined by ',').
  virtual void SendHeaders();
  virtual void SendRecipients();
  virtual void SendBody();
  // The headers, an empty line and the body.
  virtual void SendMessage();

  using TAdvInternet::Send;

 protected:
  ~TAdvSMTP() override = default;

  // Sends a command line and reads its reply.
  void Command(const std::string& text);

 private:
  std::string from_;
  TRef<TAdvStrings> recipients_;
  TRef<TAdvStrings> body_;
  std::string reply_text_;
  int32_t reply_code_ = 0;
};

class TAdvMail : public TAdvSMTP {
  ADV_CLASS(TAdvMail, TAdvSMTP)

  // Cc and Bcc with the delimiter ';'; ContentType "text/plain".
  TAdvMail();

  // File paths.
  TAdvStrings& Attachments() const { return *attachments_; }
  TAdvStrings& Cc() const { return *cc_; }
  TAdvStrings& Bcc() const { return *bcc_; }
  const std::string& Subject() const { return subject_; }
  void SetSubject(const std::string& value) { subject_ = value; }
  // Set by Send.
  const std::string& Boundary() const { return boundary_; }
  const std::string& ContentType() const { return content_type_; }
  void SetContentType(const std::string& value) { content_type_ = value; }

  // Sets the boundary, then sends as TAdvSMTP does (Cc and Bcc get RCPT TO
  // after the recipients).
  void Send() override;
  // The part of one attachment file; the file is read whole.
  virtual void SendAttachment(const std::string& path);

  void SendHeaders() override;
  void SendRecipients() override;
  void SendMessage() override;

  using TAdvInternet::Send;

 protected:
  ~TAdvMail() override = default;

 private:
  TRef<TAdvStrings> attachments_;
  TRef<TAdvStrings> cc_;
  TRef<TAdvStrings> bcc_;
  std::string subject_;
  std::string boundary_;
  std::string content_type_ = "text/plain";
};
