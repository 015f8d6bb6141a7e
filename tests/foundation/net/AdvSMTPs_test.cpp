/*
 * Checks the SMTP client and the mail class built on it, from the greeting to the bytes of the
 * finished message. Tests on the fixture send to a recorder that keeps envelopes and data, while
 * the others script the server's side line by line to see raw commands or to send odd replies.
 * Connect already reads the greeting and exchanges HELO, so bad replies show there; Send then
 * carries the envelope and the message. The fixture also fixes the clock and the time zone, on
 * which the date line and the multipart boundary depend.
 */
#include "foundation/net/AdvSMTPs.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/TimeZones.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/foundation/support/SwitchingTimeZone.h"

namespace {

using net_testing::ListeningSocket;
using net_testing::LocalPort;
using net_testing::LoopbackAddress;
using net_testing::ReadLineOf;
using net_testing::TScriptedServer;
using net_testing::TSmtpRecorder;
using net_testing::WriteText;

// 2007-07-01 07:05:03.600 UTC: 09:05:03.600 in Central European summer time.
constexpr int64_t kSmtpNow = 1183273503600;

// One recorder serves the whole suite and keeps its messages between tests, so each test compares
// with the number it found at its start. Each scope is declared after the clock or zone it refers
// to and is thus destroyed before it.
class AdvSMTPsWithServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new TSmtpRecorder(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server_->Ready()) << "the SMTP recorder did not start (python3-aiosmtpd?)";
  }

  static TSmtpRecorder* server_;
  TFixedClock clock_{kSmtpNow};
  TClockScope clock_scope_{clock_};
  // The base offset is 3600 seconds; the fixed time lies in the summer period, which makes it
  // +0200.
  TSwitchingTimeZone zone_{3600, kSummer2007Start, kSummer2007End};
  TTimeZoneScope zone_scope_{zone_};
};

TSmtpRecorder* AdvSMTPsWithServer::server_ = nullptr;

TEST_F(AdvSMTPsWithServer, SendsTheMultipartMessageByteForByte) {
  support_testing::TTempFolder folder;
  std::string bytes;
  // The values wrap at 256 and include 0, LF (i = 38) and CR (i = 75), bytes that would be damaged
  // if the attachment were sent as text.
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i * 7));
  const std::string attachment = folder.Write("sub/report data.bin", bytes);

  auto mail = MakeRef<TAdvMail>();
  mail->SetFrom("sender@example.org");
  mail->Recipients().SetAsText("a@example.org;b@example.org");
  mail->Cc().SetAsText("c@example.org");
  mail->Bcc().SetAsText("d@example.org");
  mail->SetSubject("Weekly report");
  // Lines that begin with '.' and an empty line are the ones the protocol could mistake for the
  // end of the message or lose.
  for (const char* line : {"Hello", ".", ".hidden", "", "end"}) mail->Body().Add(line);
  mail->Attachments().Add(attachment);
  const size_t before = server_->Messages().size();
  mail->Connect(server_->Address());
  mail->Send();
  EXPECT_EQ(mail->ReplyCode(), 250);

  const std::vector<std::string> messages = server_->Messages();
  ASSERT_EQ(messages.size(), before + 1);
  // All recipients get a TO in the envelope, Bcc included, but the message data compared below has
  // no Bcc line, so the others cannot see that address.
  EXPECT_EQ(server_->Envelope(messages.back()),
            "HELO " + GetLocalHostName() +
                "\nFROM sender@example.org\n"
                "TO a@example.org\nTO b@example.org\nTO c@example.org\nTO d@example.org\n");

  // Local seconds since 1970, rounded up from .600; then the local address.
  const std::string boundary =
      "1183280704" + IntegerBytesToHex(static_cast<int32_t>(GetLocalIP())) + "==";
  // The boundary and the date line treat the .600 differently: the boundary rounds up to ...704,
  // while the date keeps the second 03.
  EXPECT_EQ(mail->Boundary(), boundary);
  // 100 bytes: a line for the first 54 and one for the other 46.
  const std::string base64_first =
      "AAcOFRwjKjE4P0ZNVFtiaXB3foWMk5qhqK+2vcTL0tng5+71/AMKERgfJi00O0JJUFdeZWxz";
  // 46 bytes are 15 groups of three and one byte over, which makes 64 characters with "==" at the
  // end; the full line of 54 bytes has 72.
  const std::string base64_last =
      "eoGIj5adpKuyucDHztXc4+rx+P8GDRQbIikwNz5FTFNaYWhvdn2Ei5KZoKeutQ==";
  // The server has taken off the '.' put before lines that begin with one.
  EXPECT_EQ(server_->Data(messages.back()),
            "From: sender@example.org\r\n"
            "To: <a@example.org>,<b@example.org>\r\n"
            "Cc: c@example.org\r\n"
            "Subject: Weekly report\r\n"
            "Date: Sun, 1 Jul 2007 09:05:03 +0200\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"" +
                boundary +
                "\"\r\n"
                "Content-Transfer-Encoding: 7bit\r\n"
                "\r\n"
                "--" +
                boundary +
                "\r\n"
                "Content-Type: text/plain\r\n"
                "Content-Disposition: inline\r\n"
                "\r\n"
                "Hello\r\n.\r\n.hidden\r\n\r\nend\r\n"
                "\r\n--" +
                boundary +
                "\r\n"
                "Content-Type: application/octet-stream\r\n"
                "Content-Disposition: attachment; filename=\"report data.bin\"\r\n"
                "Content-Transfer-Encoding: base64\r\n"
                "\r\n" +
                base64_first + "\r\n" + base64_last +
                "\r\n"
                "\r\n--" +
                boundary + "--\r\n");
}

// Header values from outside cannot add header lines nor end a value early.
TEST_F(AdvSMTPsWithServer, KeepsLineBreaksOutOfHeaderValues) {
  support_testing::TTempFolder folder;
  // The break is part of the file's real name on disk, so it reaches the header through the
  // attachment's path.
  const std::string attachment = folder.Write("odd\nX-Name: yes.txt", "data");
  auto mail = MakeRef<TAdvMail>();
  mail->SetFrom("sender@example.org");
  mail->Recipients().Add("a@example.org");
  mail->SetSubject("Report\r\nBcc: evil@example.org");
  mail->SetContentType("text/plain\nX-Injected: yes");
  mail->Attachments().Add(attachment);
  // A quote must not end the file name's value early.
  mail->Attachments().Add(folder.Write("say \"hi\".txt", "data"));
  const size_t before = server_->Messages().size();
  mail->Connect(server_->Address());
  try {
    mail->Send();
  } catch (const EAdvSMTP& e) {
    FAIL() << e.Message();
  }
  const std::vector<std::string> messages = server_->Messages();
  ASSERT_EQ(messages.size(), before + 1);
  const std::string data = server_->Data(messages.back());
  // The text after each break must still be there, joined to the line it came from, and quotes in
  // a file name get a backslash.
  for (const char* line :
       {"\r\nSubject: ReportBcc: evil@example.org\r\n",
        "\r\nContent-Type: text/plainX-Injected: yes\r\n",
        "\r\nContent-Disposition: attachment; filename=\"oddX-Name: yes.txt\"\r\n",
        "\r\nContent-Disposition: attachment; filename=\"say \\\"hi\\\".txt\"\r\n"}) {
    EXPECT_NE(data.find(line), std::string::npos) << line;
  }
  // Looks for the same names at the start of a line, where they would count as headers; a bare LF
  // is enough to match.
  for (const char* start : {"\nBcc:", "\nX-Injected:", "\nX-Name:"}) {
    EXPECT_EQ(data.find(start), std::string::npos) << start;
  }
}

// The commands and message bytes as they travel: addresses without line
// breaks, and every body line that begins with '.' with one more in front.
TEST(AdvSMTPs, SendsTheDialogueWithDotStuffedLines) {
  std::vector<std::string> received;
  TScriptedServer server([&](TAdvInternet& connection) {
    WriteText(connection, "220 ready\r\n");
    bool data = false;
    for (;;) {
      const std::string line = ReadLineOf(connection);
      received.push_back(line);
      if (data) {
        // Inside the message the client expects no replies, so the script only collects lines
        // until the single dot. A body line "." sent without its extra dot would end the loop
        // early and cut the list short.
        if (line != ".\r\n") continue;
        WriteText(connection, "250 queued\r\n");
        return;
      }
      data = line == "DATA\r\n";
      WriteText(connection, data ? "354 go ahead\r\n" : "250 ok\r\n");
    }
  });
  auto mail = MakeRef<TAdvSMTP>();
  // With the break removed, the second command becomes part of the one MAIL FROM line instead of a
  // command of its own.
  mail->SetFrom("sender@example.org\r\nRCPT TO: <evil@example.org>");
  mail->Recipients().SetAsText("a@example.org;b@example.org\nDATA");
  // CR LF, LF and CR inside an entry each start a new line, and the dot rule applies to every
  // resulting line: "two\n.three\rfour" is sent as "two", "..three" and "four".
  for (const char* line : {".", ".hidden", "..", "a.b", "one\r\n.\r\nQUIT", "two\n.three\rfour"}) {
    mail->Body().Add(line);
  }
  mail->Connect(server.Address());
  mail->Send();
  // The script fills received while the client runs, so it has to be over before the list is read.
  server.Join();
  const std::vector<std::string> expected = {
      "HELO " + GetLocalHostName() + "\r\n",
      "MAIL FROM: <sender@example.orgRCPT TO: <evil@example.org>>\r\n",
      "RCPT TO: <a@example.org>\r\n",
      "RCPT TO: <b@example.orgDATA>\r\n",
      "DATA\r\n",
      "From: sender@example.orgRCPT TO: <evil@example.org>\r\n",
      "To: <a@example.org>,<b@example.orgDATA>\r\n",
      "\r\n",
      "..\r\n",
      "..hidden\r\n",
      "...\r\n",
      "a.b\r\n",
      "one\r\n",
      "..\r\n",
      "QUIT\r\n",
      "two\r\n",
      "..three\r\n",
      "four\r\n",
      ".\r\n",
  };
  EXPECT_EQ(received, expected);
  EXPECT_EQ(mail->ReplyCode(), 250);
  EXPECT_EQ(mail->ReplyText(), "queued");
}

TEST_F(AdvSMTPsWithServer, StopsAtARefusedRecipient) {
  auto mail = MakeRef<TAdvMail>();
  mail->SetFrom("sender@example.org");
  mail->Recipients().SetAsText("a@example.org;reject@example.org;b@example.org");
  const size_t before = server_->Messages().size();
  mail->Connect(server_->Address());
  try {
    mail->Send();
    FAIL() << "sent";
  } catch (const EAdvSMTP& e) {
    // The error comes from reading the reply, and its reason is the server's text followed by the
    // code in brackets.
    EXPECT_EQ(e.MethodName(), "Receive");
    EXPECT_EQ(e.Reason(), "5.1.1 No such user here[550]");
  }
  EXPECT_EQ(mail->ReplyCode(), 550);
  // One refused recipient stops the whole message, including the copy for the address already
  // accepted.
  EXPECT_EQ(server_->Messages().size(), before);
}

TEST(AdvSMTPs, RefusesToSendWithoutRecipients) {
  TScriptedServer server([](TAdvInternet& connection) {
    WriteText(connection, "220 ready\r\n");
    ReadLineOf(connection);
    WriteText(connection, "250 hello\r\n");
  });
  auto mail = MakeRef<TAdvMail>();
  // A Cc entry alone does not count as a recipient. The script answers only the greeting and HELO,
  // so the refusal has to come from the client itself.
  mail->Cc().Add("c@example.org");
  mail->Connect(server.Address());
  try {
    mail->Send();
    FAIL() << "sent";
  } catch (const EAdvSMTP& e) {
    EXPECT_EQ(e.MethodName(), "Send");
    EXPECT_EQ(e.Reason(), "No recipients specified");
  }
}

// A reply with continuation lines counts as one, with the code and text of
// its first line; a server that hangs up shows as a disconnection.
TEST(AdvSMTPs, ReadsMultiLineRepliesAndDetectsAHangUp) {
  std::string helo;
  TScriptedServer server([&](TAdvInternet& connection) {
    WriteText(connection, "220 ready\r\n");
    helo = ReadLineOf(connection);
    WriteText(connection, "250-first text\r\n250-more\r\n250 last text\r\n");
  });
  auto mail = MakeRef<TAdvSMTP>();
  // Needed so that a lack of recipients cannot be the reason for the failure of Send below.
  mail->Recipients().Add("a@example.org");
  mail->Connect(server.Address());
  EXPECT_EQ(mail->ReplyCode(), 250);
  EXPECT_EQ(mail->ReplyText(), "first text");
  // Waits for the script to end, after which helo can be read and the server's side of the talk is
  // over.
  server.Join();
  EXPECT_EQ(helo, "HELO " + GetLocalHostName() + "\r\n");
  try {
    mail->Send();
    FAIL() << "sent";
  } catch (const EAdvanced& e) {
    EXPECT_NE(e.Reason().find("Disconnection detected"), std::string::npos) << e.Message();
  }
}

TEST(AdvSMTPs, RefusesMalformedReplies) {
  {
    SCOPED_TRACE("no code");
    TScriptedServer server([](TAdvInternet& connection) { WriteText(connection, "hello\r\n"); });
    auto mail = MakeRef<TAdvSMTP>();
    // "hello" has no number where the reply code belongs, so the conversion raises the error and
    // not the SMTP class.
    EXPECT_THROW(mail->Connect(server.Address()), EConvertError);
  }
  // Servers that never finish a reply; the client gives up, then hangs up.
  struct Endless {
    const char* what;
    std::string sent;
    int times;
    const char* reason;
  };
  // One reply line of about 70000 characters and one reply of 5000 lines: each goes beyond a limit
  // of its own, the second one being 1000 lines.
  const Endless cases[] = {
      {"a line without end", "220 " + std::string(70000, 'x'), 1, "Reply line too long"},
      {"a reply that never ends", "220-still greeting\r\n", 5000, "Reply of more than 1000 lines"},
  };
  for (const Endless& c : cases) {
    SCOPED_TRACE(c.what);
    TScriptedServer server([&c](TAdvInternet& connection) {
      // The client hangs up while the script may still be writing; the error this causes on the
      // server's side is expected and ignored.
      try {
        for (int i = 0; i < c.times; ++i) WriteText(connection, c.sent);
        ReadLineOf(connection);  // until the client hangs up
      } catch (const EAdvInternet&) {
      }
    });
    auto mail = MakeRef<TAdvSMTP>();
    try {
      mail->Connect(server.Address());
      // Unlike FAIL, this does not leave the test, so the Close below still runs and the second
      // case is still tried.
      ADD_FAILURE() << "connected";
    } catch (const EAdvSMTP& e) {
      EXPECT_EQ(e.Reason(), c.reason);
    }
    // Hanging up ends the script's pending read, which lets the server finish before the next
    // turn.
    mail->Close();
  }
}

TEST(AdvSMTPs, TimesOutOnASilentServer) {
  // The socket listens but nothing accepts or writes. The system still completes the connection,
  // so the wait for the greeting is what times out, hence "Read-recv" below.
  auto silent = ListeningSocket();
  auto mail = MakeRef<TAdvSMTP>();
  mail->SetTimeout(200);
  try {
    mail->Connect(LoopbackAddress(LocalPort(*silent)));
    FAIL() << "connected";
  } catch (const EAdvInternet& e) {
    EXPECT_EQ(e.MethodName(), "Read-recv");
    EXPECT_EQ(e.ErrorCode(), ETIMEDOUT);
  }
}

TEST(AdvSMTPs, RefusesAHostThatDoesNotResolve) {
  auto mail = MakeRef<TAdvSMTP>();
  try {
    // Names under "invalid" are reserved and do not resolve, so the attempt fails before a
    // connection is made and the state stays kStateNone.
    mail->Connect("mail.example.invalid:25");
    FAIL() << "connected";
  } catch (const EAdvInternet& e) {
    EXPECT_EQ(e.MethodName(), "Connect-resolve");
    EXPECT_NE(e.ErrorCode(), 0);
  }
  EXPECT_EQ(mail->State(), TAdvInternet::kStateNone);
}

}  // namespace
