// The mail servers' logs over generated logs read from memory: messages of
// three recipients each, their lines interleaved with those of the
// messages before and after them, as a busy server writes them. Lines and
// hits per second (one hit per recipient) and allocations per line, which
// stay 0 once the first pass has warmed the format's recycled records.

#include <string>

#include <benchmark/benchmark.h>

#include "bench/loader/FormatReading.h"
#include "loader/formats/EximFormats.h"
#include "loader/formats/EximLoaders.h"
#include "loader/formats/FTGateFormats.h"
#include "loader/formats/FTGateLoaders.h"
#include "loader/formats/GFiFormats.h"
#include "loader/formats/GFiLoaders.h"
#include "loader/formats/IPSwitchFormats.h"
#include "loader/formats/IPSwitchLoaders.h"
#include "loader/formats/JiveFormats.h"
#include "loader/formats/JiveLoaders.h"
#include "loader/formats/MDaemonFormats.h"
#include "loader/formats/MDaemonLoaders.h"
#include "loader/formats/MailMarshalFormats.h"
#include "loader/formats/MailMarshalLoaders.h"
#include "loader/formats/MailgateFormats.h"
#include "loader/formats/MailgateLoaders.h"
#include "loader/formats/MailtraqFormats.h"
#include "loader/formats/MailtraqLoaders.h"
#include "loader/formats/McAfeeFormats.h"
#include "loader/formats/McAfeeLoaders.h"
#include "loader/formats/MicrosoftExchangeFormats.h"
#include "loader/formats/MicrosoftExchangeLoaders.h"
#include "loader/formats/PostFixFormats.h"
#include "loader/formats/PostFixLoaders.h"
#include "loader/formats/PostOfficeFormats.h"
#include "loader/formats/PostOfficeLoaders.h"
#include "loader/formats/QmailFormats.h"
#include "loader/formats/QmailLoaders.h"
#include "loader/formats/SWYXWareFormats.h"
#include "loader/formats/SWYXWareLoaders.h"
#include "loader/formats/SendmailFormats.h"
#include "loader/formats/SendmailLoaders.h"

namespace {

// The logs with three recipients per message expect 20000 * 3 = 60000 hits a pass; those with one
// hit per message expect 20000.
constexpr int kMailMessages = 20000;
// The three is also written out in generated text ("nrcpt=3", the Exchange SEND line), in the
// qmail slot numbers and in the tests for the last recipient. Changing this constant alone would
// make the logs contradict themselves.
constexpr int kMailRecipients = 3;

// Numbers are not padded, so the generators add 10 to minutes and seconds to get two digits: 10 +
// m % 50 stays within 10 to 59.
std::string MailNumber(int value) { return std::to_string(value); }

// Message `m`'s queue id.
std::string PostFixQueueId(int m) { return "4A" + MailNumber(100000 + m); }

// Postfix: smtpd, cleanup and qmgr lines of message m, then its three
// deliveries and its removal, each line written after the next message
// began (the log holds two messages open at any time).
std::string PostFixLog() {
  std::string log;
  // The minute comes from the message and the second from the step, so the clock repeats every 50
  // messages. It is the queue id, six digits after "4A" for the whole run, that ties a message's
  // lines together.
  const auto line = [&log](int m, int second, const std::string& program,
                           const std::string& details) {
    log += "Jan  5 10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + second % 50) +
           " mx postfix/" + program + ": " + PostFixQueueId(m) + ": " + details + '\n';
  };
  // The loop runs one step past the last message. Step 0 writes only the arrival of message 0,
  // step 1 the arrival of 1 and the deliveries of 0, and step 20000 only the deliveries of message
  // 19999.
  for (int m = 0; m <= kMailMessages; ++m) {
    if (m < kMailMessages) {
      line(m, 1, "smtpd[1200]", "client=client" + MailNumber(m % 90) + ".example.com[10.0.0.5]");
      line(m, 2, "qmgr[1202]",
           "from=<sender" + MailNumber(m % 700) +
               "@example.com>, size=" + MailNumber(1000 + m % 9000) + ", nrcpt=3 (queue active)");
    }
    if (m == 0) continue;
    const int previous = m - 1;
    for (int r = 0; r < kMailRecipients; ++r) {
      // The third recipient of every fifth message is deferred, 4000 lines in all. The expected
      // hit count includes them, so a deferred delivery counts like a sent one.
      line(previous, 3 + r, "smtp[1203]",
           "to=<user" + MailNumber((previous + r) % 900) +
               "@example.org>, relay=mx.example.org[10.0.0.9]:25, delay=1.2, "
               "delays=0.1/0/0.5/0.6, dsn=2.0.0, status=" +
               (r == 2 && previous % 5 == 0 ? "deferred" : "sent") + " (250 2.0.0 Ok)");
    }
    // The removal is the last line for its queue id, after all three deliveries; by then the next
    // message has already opened.
    line(previous, 7, "qmgr[1202]", "removed");
  }
  return log;
}

void BM_PostFixMessages(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count. The
  // static string is built on the first call and reused, which keeps the later calls cheap.
  static const std::string log = PostFixLog();
  auto loader = MakeRef<TPostFixLoader>();
  auto format = MakeRef<TPostFixFormat>();
  // The preparation is passed as a callable that holds the loader and format by reference, so both
  // must outlive this call. The hit count is widened to int64_t before it is multiplied.
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_PostFixMessages)->Unit(benchmark::kMillisecond);

// Sendmail 3: message m's "from=" line, then the three deliveries of the
// message before it, one recipient each.
std::string Sendmail3Log() {
  std::string log;
  // The process number repeats every 50 messages, so it does not identify a message; the "k1" id
  // that follows it does.
  const auto line = [&log](int m, int second, const std::string& details) {
    log += "Jan  5 10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + second % 50) +
           " mx sendmail[" + MailNumber(1000 + m % 50) + "]: k1" + MailNumber(100000 + m) + ": " +
           details + '\n';
  };
  for (int m = 0; m <= kMailMessages; ++m) {
    if (m < kMailMessages) {
      // The msgid is the same text in all messages, so a delivery can be joined to its sender and
      // size only through the queue id at the start of the line.
      line(m, 1,
           "from=<sender" + MailNumber(m % 700) +
               "@example.com>, size=" + MailNumber(1000 + m % 9000) +
               ", class=0, nrcpts=3, msgid=<m@example.com>, proto=ESMTP, relay=client" +
               MailNumber(m % 90) + ".example.com [10.0.0." + MailNumber(1 + m % 250) + "]");
    }
    if (m == 0) continue;
    // The deliveries carry no sender, and each has a single recipient, so three lines give the
    // three hits of a message. No closing line follows them, unlike in the Postfix and Exim logs.
    for (int r = 0; r < kMailRecipients; ++r) {
      line(m - 1, 3 + r,
           "to=<user" + MailNumber((m + r) % 900) +
               "@example.org>, delay=00:00:02, xdelay=00:00:01, mailer=esmtp, pri=120, "
               "relay=mx.example.org. [10.0.0.9], dsn=2.0.0, stat=Sent (Ok)");
    }
  }
  return log;
}

void BM_Sendmail3Messages(benchmark::State& state) {
  static const std::string log = Sendmail3Log();
  auto loader = MakeRef<TSendmailLoader>();
  auto format = MakeRef<TSendmail3Format>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_Sendmail3Messages)->Unit(benchmark::kMillisecond);

// Exim: message m's arrival, then the three deliveries and the completion
// of the message before it.
std::string EximLog() {
  std::string log;
  // The id has Exim's shape of six, six and two characters. Message 42 gives n = "100042", of
  // which the first part drops the leading 1 and puts it back: "100042-100042-AB". The ids stay
  // this long, and unique, below 100000 messages.
  const auto id = [](int m) {
    const std::string n = MailNumber(100000 + m);
    return "1" + n.substr(1) + "-" + n + "-AB";
  };
  const auto line = [&log, &id](int m, int second, const std::string& details) {
    log += "2026-01-05 10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + second % 50) + ' ' +
           id(m) + ' ' + details + '\n';
  };
  for (int m = 0; m <= kMailMessages; ++m) {
    if (m < kMailMessages) {
      // The arrow tells the kinds of line apart: "<=" is the arrival with sender, host and size,
      // while "=>" further down is a delivery with the recipient.
      line(m, 1,
           "<= sender" + MailNumber(m % 700) + "@example.com H=client" + MailNumber(m % 90) +
               ".example.com [10.0.0." + MailNumber(1 + m % 250) + "] P=esmtp S=" +
               MailNumber(1000 + m % 9000) + " id=m" + MailNumber(m) + "@example.com");
    }
    if (m == 0) continue;
    for (int r = 0; r < kMailRecipients; ++r) {
      line(m - 1, 3 + r,
           "=> user" + MailNumber((m + r) % 900) +
               "@example.org R=dnslookup T=remote_smtp H=mx.example.org [10.0.0.9]");
    }
    // The completion line has no data beyond the id. It ends the message after its three
    // deliveries have been written.
    line(m - 1, 7, "Completed");
  }
  return log;
}

void BM_EximMessages(benchmark::State& state) {
  static const std::string log = EximLog();
  auto loader = MakeRef<TEximLoader>();
  auto format = MakeRef<TEximFormat>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_EximMessages)->Unit(benchmark::kMillisecond);

// qmail: message m's new, info and three starting lines, then the three
// delivery results and the end of the message before it. Delivery numbers
// come from a small pool, as the server's delivery slots are reused.
std::string QmailLog() {
  std::string log;
  // Minute and second both come from the message, so the step shows only in the digit after the
  // point. The nine steps of a message, 1 to 9, use up that digit; a fourth recipient would make
  // the numbers run into each other.
  const auto line = [&log](int m, int tenth, const std::string& details) {
    log += "Jan  5 10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + m % 50) +
           " mx qmail: " + MailNumber(1767607201 + m) + '.' + MailNumber(tenth) + ' ' + details +
           '\n';
  };
  // Each message takes three of 30 slots: message 0 has 1 to 3, message 9 has 28 to 30, and
  // message 10 starts again at 1. At most two messages are open at a time, so a slot is finished
  // long before it is used again. The colon belongs to the text that both kinds of delivery line
  // need.
  const auto delivery = [](int m, int r) { return MailNumber((m % 10) * 3 + r + 1) + ':'; };
  for (int m = 0; m <= kMailMessages; ++m) {
    if (m < kMailMessages) {
      const std::string id = MailNumber(400000 + m);
      line(m, 1, "new msg " + id);
      line(m, 2,
           "info msg " + id + ": bytes " + MailNumber(1000 + m % 9000) + " from <sender" +
               MailNumber(m % 700) + "@example.com> qp " + MailNumber(m) + " uid 7");
      for (int r = 0; r < kMailRecipients; ++r) {
        // This is the only line that names slot, message id and recipient together, so it must
        // come before the result that refers to the slot.
        line(m, 3 + r,
             "starting delivery " + delivery(m, r) + " msg " + id + " to local user" +
                 MailNumber((m + r) % 900) + "@example.org");
      }
    }
    if (m == 0) continue;
    for (int r = 0; r < kMailRecipients; ++r) {
      // The result names the slot but not the message. The slot is computed from m - 1, exactly as
      // when that delivery was started; any other value would report on a different message.
      line(m - 1, 6 + r, "delivery " + delivery(m - 1, r) + " success: did_0+0+1/");
    }
    // The number is the same as the id given at the start of message m - 1, 400000 plus its index,
    // so the end line closes the right record.
    line(m - 1, 9, "end msg " + MailNumber(400000 + m - 1));
  }
  return log;
}

void BM_QmailMessages(benchmark::State& state) {
  static const std::string log = QmailLog();
  auto loader = MakeRef<TQmailLoader>();
  auto format = MakeRef<TQmailFormat>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_QmailMessages)->Unit(benchmark::kMillisecond);

// FTGate's event log: web requests and mail messages in turn, a hit each.
std::string FTGateEventLog() {
  std::string log;
  for (int m = 0; m < kMailMessages; ++m) {
    // Minutes repeat after 50 messages and seconds after 49. The two have no common factor, so a
    // time comes back only after 2450 messages.
    const std::string time = "10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + m % 49);
    // Even numbers are web requests and odd ones mails, so the two layouts behind the fourth comma
    // alternate and neither can be predicted from the line before.
    if (m % 2 == 0) {
      log += "2026-01-05, " + time + ", 1, 10206, Request from 10.0.0." + MailNumber(1 + m % 250) +
             " to 10.0.1." + MailNumber(1 + m % 200) + ":8080, GET /page" + MailNumber(m % 500) +
             ".html HTTP/1.0\n";
    } else {
      log += "2026-01-05, " + time + ", 1, 0B08, Mail from <sender" + MailNumber(m % 700) +
             "@example.com> to <user" + MailNumber(m % 900) + "@example.org> size " +
             MailNumber(1000 + m % 9000) + " in " + MailNumber(m % 5) + ".25s, -\n";
    }
  }
  return log;
}

void BM_FTGateEvents(benchmark::State& state) {
  static const std::string log = FTGateEventLog();
  auto loader = MakeRef<TFTGateLoader>();
  auto format = MakeRef<TFTGateFormat>();
  // Each line gives one hit, so no hit count is passed, in contrast to the logs where lines and
  // hits differ.
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_FTGateEvents)->Unit(benchmark::kMillisecond);

// Exchange 2007: message m's RECEIVE line (no hit), then the sending of the
// message before it: to its three recipients on one SEND line, or (every
// other message) on three DELIVER lines of one recipient each.
std::string Exchange2007Log() {
  // The #Fields line names 21 columns, and the lines below must fill all of them in this order.
  // Columns without data are left empty between commas.
  std::string log =
      "#Software: Microsoft Exchange Server\n#Version: 8.0.685.24\n"
      "#Log-type: Message Tracking Log\n#Date: 2026-01-05T10:00:00.000Z\n"
      "#Fields: date-time,client-ip,client-hostname,server-ip,server-hostname,source-context,"
      "connector-id,source,event-id,internal-message-id,message-id,recipient-address,"
      "recipient-status,total-bytes,recipient-count,related-recipient-address,reference,"
      "message-subject,sender-address,return-path,message-info\n";
  const auto line = [&log](int m, int second, const std::string& event,
                           const std::string& recipients, const std::string& status) {
    // The quoted subject contains a comma, as in "Report 7, final", so splitting on commas without
    // regard to quotes would move the sender out of its column. The closing comma leaves the 21st
    // column empty.
    log += "2026-01-05T10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + second % 50) +
           ".123Z,10.0.0." + MailNumber(1 + m % 250) + ",client" + MailNumber(m % 90) +
           ",10.0.0.9,MX1,,MX1\\Default MX1,SMTP," + event + ',' + MailNumber(4000 + m) + ",<m" +
           MailNumber(m) + "@example.com>," + recipients + ',' + status + ',' +
           MailNumber(1000 + m % 9000) + ",3,,,\"Report " + MailNumber(m % 40) +
           ", final\",sender" + MailNumber(m % 700) + "@example.com,sender" + MailNumber(m % 700) +
           "@example.com,\n";
  };
  const auto user = [](int m, int r) {
    return "user" + MailNumber((m + r) % 900) + "@example.org";
  };
  for (int m = 0; m <= kMailMessages; ++m) {
    // The arrival names only the first recipient and has no status. It opens the message one step
    // before its sending is written.
    if (m < kMailMessages) line(m, 1, "RECEIVE", user(m, 0), "");
    if (m == 0) continue;
    const int previous = m - 1;
    // Even messages put three recipients in one field and three statuses in the next, both split
    // by semicolons and in the same order. Odd messages need three lines for the same three hits.
    if (previous % 2 == 0) {
      line(previous, 3, "SEND",
           user(previous, 0) + ';' + user(previous, 1) + ';' + user(previous, 2),
           "250 2.0.0 OK;250 2.0.0 OK;250 2.0.0 OK");
    } else {
      for (int r = 0; r < kMailRecipients; ++r) {
        // The third recipient of these messages is refused with a 550 status and is still part of
        // the expected hits: 10000 messages of each kind, three hits apiece, make 60000.
        line(previous, 3 + r, "DELIVER", user(previous, r),
             r == 2 ? "550 5.1.1 Unknown" : "250 2.0.0 OK");
      }
    }
  }
  return log;
}

void BM_Exchange2007Messages(benchmark::State& state) {
  static const std::string log = Exchange2007Log();
  auto loader = MakeRef<TMicrosoftExchangeLoader>();
  // The stamps in the log end in Z, which marks UTC, while the loader is set to a zone one hour
  // ahead.
  loader->SetTimezone("+01:00");
  // The dates have the year first, and the loader is told so before it prepares the format.
  loader->DateParser().SetIndices("Y/M/D");
  auto format = MakeRef<TMicrosoftExchange2007Format>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_Exchange2007Messages)->Unit(benchmark::kMillisecond);

// IPSwitch: message m's connect and MAIL lines, then the three RCPT lines and
// the stored path line of the message before it (two connections open).
std::string IPSwitchLog() {
  std::string log;
  // Date and time have no separators inside them: message 0 at step 1 reads "20260105 101011". The
  // number in brackets is unique to the message and links its lines.
  const auto line = [&log](int m, int second, const std::string& details) {
    log += "20260105 10" + MailNumber(10 + m % 50) + MailNumber(10 + second % 50) + " SMTPD (" +
           MailNumber(100000 + m) + ") " + details + '\n';
  };
  for (int m = 0; m <= kMailMessages; ++m) {
    if (m < kMailMessages) {
      line(m, 1, "connect 10.0.0." + MailNumber(1 + m % 250) + " port 1025");
      // The sender comes on a line of its own after the connecting address, so both have to be
      // kept until the recipients are known.
      line(m, 2, "MAIL FROM:<sender" + MailNumber(m % 700) + "@example.com>");
    }
    if (m == 0) continue;
    const int previous = m - 1;
    for (int r = 0; r < kMailRecipients; ++r) {
      line(previous, 3 + r, "RCPT TO:<user" + MailNumber((previous + r) % 900) + "@example.org>");
    }
    // The size is at the end of the spool path line, the last one of a message. It is not known
    // when the RCPT lines are read, so the hits cannot be complete before this point.
    line(previous, 7,
         "D:\\IMail\\spool\\D" + MailNumber(previous) + ".SMD " +
             MailNumber(1000 + previous % 9000));
  }
  return log;
}

void BM_IPSwitchMessages(benchmark::State& state) {
  static const std::string log = IPSwitchLog();
  auto loader = MakeRef<TIPSwitchLoader>();
  loader->SetTimezone("+01:00");
  auto format = MakeRef<TIPSwitchMailFormat>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_IPSwitchMessages)->Unit(benchmark::kMillisecond);

// McAfee's SMTP gateway: a record of seven lines a message, its three
// recipients on one line, ended by an empty line.
std::string WebShieldLog() {
  std::string log = "Mon Jan 05 09:59:59 2026 service Log Open\n";
  for (int m = 0; m < kMailMessages; ++m) {
    // Messages are not interleaved here: a record is written whole before the next begins. The
    // date stands on its own line, and the indented lines after it have no id, so they belong
    // together by position alone.
    log += "Mon Jan 05 10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + m % 49) +
           " 2026\n   MAIL SENT:\n\tReceived from IP address: 10.0.0." + MailNumber(1 + m % 250) +
           " (relay.example.com)\n\tSender: <sender" + MailNumber(m % 700) +
           "@example.com>\n\tRecipient list:";
    // All recipients go on the same line, each in angle brackets after a blank, so this single
    // line accounts for the three hits.
    for (int r = 0; r < kMailRecipients; ++r) {
      log += " <user" + MailNumber((m + r) % 900) + "@example.org>";
    }
    // The first newline ends the recipient line and the last one forms the empty line that closes
    // the record. The final message has it too, so no record is left open at the end of the log.
    log += "\n\tSize: " + MailNumber(1000 + m % 9000) + " bytes\n\n";
  }
  return log;
}

void BM_WebShieldMessages(benchmark::State& state) {
  static const std::string log = WebShieldLog();
  auto loader = MakeRef<TMcAfeeLoader>();
  auto format = MakeRef<TMcAfeeWebShieldSMTP>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_WebShieldMessages)->Unit(benchmark::kMillisecond);

// GFi: one blocked mail a line.
std::string GFiLog() {
  std::string log;
  for (int m = 0; m < kMailMessages; ++m) {
    log += "\"1/5/2026 10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + m % 49) +
           "\",inbound,\"sender" + MailNumber(m % 700) + "@example.com\",\"user" +
           MailNumber(m % 900) + "@example.org\",\"Offer " + MailNumber(m % 300) + "\"\n";
  }
  return log;
}

void BM_GFiBlockedMail(benchmark::State& state) {
  static const std::string log = GFiLog();
  auto loader = MakeRef<TGFiLoader>();
  // "1/5/2026" could be 5 January or 1 May; naming the month first settles it as 5 January.
  loader->DateParser().SetIndices("M/D/Y");
  auto format = MakeRef<TGFiMailessentialFormat>();
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_GFiBlockedMail)->Unit(benchmark::kMillisecond);

// Jive: one packet a line inside the document's element, a message each.
std::string JiveLog() {
  std::string log = "<?xml version=\"1.0\"?>\n<jive>\n";
  for (int m = 0; m < kMailMessages; ++m) {
    // Hours run from 1 to 12 without padding. Even messages get odd hours with AM and odd messages
    // get even hours with PM, so noon occurs (message 11 is at 12 PM) and midnight does not. The
    // body holds an escaped ampersand, so the entity has to be decoded.
    log += "<packet streamID=\"s" + MailNumber(m % 40) +
           "\" status=\"auth\" timestamp=\"Jan 5, 2026 " + MailNumber(1 + m % 12) + ':' +
           MailNumber(10 + m % 50) + ':' + MailNumber(10 + m % 49) + (m % 2 ? " PM" : " AM") +
           "\"><message from=\"user" + MailNumber(m % 700) + "@chat.example.com\" to=\"user" +
           MailNumber(m % 900) + "@chat.example.com\" type=\"chat\"><body>Message &amp; text " +
           MailNumber(m) + "</body></message></packet>\n";
  }
  // The closing tag completes the document. It and the two lines at the top give no hit.
  log += "</jive>\n";
  return log;
}

void BM_JivePackets(benchmark::State& state) {
  static const std::string log = JiveLog();
  auto loader = MakeRef<TJiveLoader>();
  auto format = MakeRef<TJiveWildFireFormat>();
  // The count is passed because the log has three more lines than packets; one hit per packet
  // gives 20000.
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); }, kMailMessages);
}
BENCHMARK(BM_JivePackets)->Unit(benchmark::kMillisecond);

// SWYX: one call a line.
std::string SWYXLog() {
  std::string log;
  for (int m = 0; m < kMailMessages; ++m) {
    // The start minute lies between 10 and 49 and the end minute between 50 and 58, with equal
    // seconds, so a call always ends after it starts and lasts whole minutes. Message 0 runs from
    // 10:10:10 to 10:50:10, which is 40 minutes.
    const std::string start = "10:" + MailNumber(10 + m % 40) + ':' + MailNumber(10 + m % 49);
    const std::string end = "10:" + MailNumber(50 + m % 9) + ':' + MailNumber(10 + m % 49);
    // Five empty quoted fields keep the end date and end time in columns 16 and 17. Dropping one
    // would shift both.
    log += "\"" + MailNumber(m) + "\",\"+4930" + MailNumber(1000 + m % 900) + "\",\"Caller " +
           MailNumber(m % 300) + "\",\"" + MailNumber(200 + m % 90) + "\",\"Called " +
           MailNumber(m % 90) + "\",\"in\",\"ok\",\"1/5/2026\",\"" + start +
           "\",\"1\",\"\",\"\",\"\",\"\",\"\",\"1/5/2026\",\"" + end + "\"\n";
  }
  return log;
}

void BM_SWYXCalls(benchmark::State& state) {
  static const std::string log = SWYXLog();
  auto loader = MakeRef<TSWYXWareLoader>();
  // The month comes first in both the start and the end date, so one setting serves the two.
  loader->DateParser().SetIndices("M/D/Y");
  auto format = MakeRef<TSWYXWareFormat>();
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_SWYXCalls)->Unit(benchmark::kMillisecond);

// PostOffice: one accepted line per message naming its three recipients.
std::string PostOfficeLog() {
  std::string log;
  for (int m = 0; m < kMailMessages; ++m) {
    // The time carries its own offset, "+0100", and the colon separates the fields, so the time
    // itself is written without colons.
    log += "2026010510" + MailNumber(10 + m % 50) + MailNumber(10 + m % 49) + "+0100:SMTP-Accept:" +
           MailNumber(4000 + m) + ":relay.example.com:10.0.0." + MailNumber(1 + m % 250) + ':' +
           MailNumber(1000 + m % 9000) + ":ESMTP:<sender" + MailNumber(m % 700) + "@example.com>:";
    for (int r = 0; r < kMailRecipients; ++r) {
      // The comma goes before every recipient except the first, so the list has no trailing
      // separator.
      log += (r ? ",<user" : "<user") + MailNumber((m + r) % 900) + "@example.org>";
    }
    log += '\n';
  }
  return log;
}

void BM_PostOfficeMessages(benchmark::State& state) {
  static const std::string log = PostOfficeLog();
  auto loader = MakeRef<TPostOfficeLoader>();
  auto format = MakeRef<TPostOfficeFormat>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_PostOfficeMessages)->Unit(benchmark::kMillisecond);

// MailMarshal: session m's sender and three recipients with their replies,
// then its end, each line written after the next session began.
std::string MailMarshalLog() {
  std::string log = "Product Version 6.1.0.1234 Receiver log\n";
  // The session number repeats after 9000 sessions. That does no harm, as just two sessions are
  // open at once and they are neighbours. Steps 0 to 6 become seconds 10 to 16.
  const auto line = [&log](int m, int step, const std::string& text) {
    log += MailNumber(1000 + m % 9000) + " 10:" + MailNumber(10 + m % 50) + ':' +
           MailNumber(10 + step) + ".250 " + text + '\n';
  };
  for (int m = 0; m <= kMailMessages; ++m) {
    if (m < kMailMessages) {
      line(m, 0, "RX: MAIL FROM:<sender" + MailNumber(m % 700) + "@example.com>");
      line(m, 1, "TX: 250 OK");
    }
    if (m == 0) continue;
    const int previous = m - 1;
    for (int r = 0; r < kMailRecipients; ++r) {
      // Each RCPT line is followed at once by the server's reply with the same session number and
      // time. Because sessions overlap, the reply must be matched by that number.
      line(previous, 2 + r, "RX: RCPT TO:<user" + MailNumber((previous + r) % 900) + "@example.org>");
      line(previous, 2 + r, "TX: 250 OK");
    }
    // The line that ends the session also brings the size, after all recipients have been
    // accepted.
    line(previous, 6, "Received Mail Message " + MailNumber(previous) + " of size " +
                          MailNumber(1000 + previous % 9000) + " bytes");
  }
  return log;
}

void BM_MailMarshalSessions(benchmark::State& state) {
  static const std::string log = MailMarshalLog();
  auto loader = MakeRef<TMailMarshalLoader>();
  auto format = MakeRef<TMailMarshalReceiverSenderFormat>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_MailMarshalSessions)->Unit(benchmark::kMillisecond);

// MDaemon 7: one session block per message, its three recipients accepted.
std::string MDaemon7Log() {
  std::string log = "00 2026-01-05 10:00:00 MDaemon PRO v7.2.1 log opened\n";
  for (int m = 0; m < kMailMessages; ++m) {
    // The stamp is made once per session, so all lines of a block have the same time and their
    // order is given only by their position.
    const std::string stamp = " 2026-01-05 10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + m % 49) + ' ';
    // The leading number repeats after 100 messages and is the same on every line of a session.
    // The unique number is in the "Session" line below.
    const auto line = [&](const std::string& text) { log += MailNumber(m % 100) + stamp + text + '\n'; };
    line("Session " + MailNumber(10000 + m) + "; child 0001");
    line("Accepting SMTP connection from [10.0.0." + MailNumber(1 + m % 250) + " : 1025]");
    // The announced size is the same in all sessions; the size that varies comes with the closing
    // success line.
    line("<-- MAIL From:<sender" + MailNumber(m % 700) + "@example.com> SIZE=4000");
    line("--> 250 Sender ok");
    for (int r = 0; r < kMailRecipients; ++r) {
      // An accepted recipient takes two lines, the command and the reply, and three such pairs
      // make the three hits of a session.
      line("<-- RCPT To:<user" + MailNumber((m + r) % 900) + "@example.org>");
      line("--> 250 Recipient ok");
    }
    line("* Subject: Report " + MailNumber(m % 40));
    line("SMTP session successful (Bytes in/out: " + MailNumber(1000 + m % 9000) + "/320)");
    // The row of dashes ends the block, so sender, subject and size are all known by the time it
    // is read.
    line("----------");
  }
  return log;
}

void BM_MDaemon7Sessions(benchmark::State& state) {
  static const std::string log = MDaemon7Log();
  auto loader = MakeRef<TMDaemonLoader>();
  auto format = MakeRef<TMDaemon7Format>();
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); },
      int64_t{kMailMessages} * kMailRecipients);
}
BENCHMARK(BM_MDaemon7Sessions)->Unit(benchmark::kMillisecond);

// The MDaemon statistics log: one quoted record per message and recipient.
std::string MDaemonStatisticsLog() {
  std::string log;
  for (int m = 0; m < kMailMessages; ++m) {
    const std::string stamp = "2026-01-05 10:" + MailNumber(10 + m % 50) + ':';
    // The second stamp is one second after the first. Its seconds reach 50 at most, when m % 40 is
    // 39, so the minute they share stays right. The size is the last of 13 fields, behind six
    // fillers.
    log += '"' + stamp + MailNumber(10 + m % 40) + "\",\"" + stamp + MailNumber(11 + m % 40) +
           "\",\"SMTP\",\"Inbound\",\"sender" + MailNumber(m % 700) + "@example.com\",\"user" +
           MailNumber(m % 900) + "@example.org\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"" +
           MailNumber(1000 + m % 9000) + "\"\n";
  }
  return log;
}

void BM_MDaemonStatistics(benchmark::State& state) {
  static const std::string log = MDaemonStatisticsLog();
  auto loader = MakeRef<TMDaemonLoader>();
  auto format = MakeRef<TMDaemonStatFormat>();
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_MDaemonStatistics)->Unit(benchmark::kMillisecond);

// The older MDaemon log read as header lines: a session's From, To and
// Subject give one hit.
std::string MDaemonHeaderLog() {
  std::string log;
  for (int m = 0; m < kMailMessages; ++m) {
    // The same head starts all four lines of a session, so number, time and "[S...]" tag are equal
    // and group them. The fields that matter, sender, recipient and subject, come one to a line.
    const std::string head = MailNumber(1000 + m % 9000) + " 2026-01-05 10:" +
                             MailNumber(10 + m % 50) + ':' + MailNumber(10 + m % 49) + " [S" +
                             MailNumber(m % 90) + "] ";
    log += head + "Parsing message\n";
    log += head + "From: sender" + MailNumber(m % 700) + "@example.com\n";
    log += head + "To: user" + MailNumber(m % 900) + "@example.org\n";
    log += head + "Subject: Report " + MailNumber(m % 40) + " of the week\n";
  }
  return log;
}

void BM_MDaemonHeaders(benchmark::State& state) {
  static const std::string log = MDaemonHeaderLog();
  auto loader = MakeRef<TMDaemonLoader>();
  auto format = MakeRef<TMDaemonFormat>();
  // Four lines make one hit, so the count is given as the number of messages: 20000 hits from
  // 80000 lines.
  ReadMailLogThroughFormat(
      state, log, *format, [&] { loader->PrepareFormat(*format); }, int64_t{kMailMessages});
}
BENCHMARK(BM_MDaemonHeaders)->Unit(benchmark::kMillisecond);

// Mailgate's request log, dated by its name.
std::string MailgateLog() {
  std::string log;
  for (int m = 0; m < kMailMessages; ++m) {
    // The lines hold a time of day but no date, so the date has to come from somewhere other than
    // the text.
    log += "10:" + MailNumber(10 + m % 50) + ':' + MailNumber(10 + m % 49) + " GET 10.0.0." +
           MailNumber(1 + m % 250) + " user" + MailNumber(m % 900) + " http://www" +
           MailNumber(m % 300) + ".example.com/page" + MailNumber(m % 500) + ".html\n";
  }
  return log;
}

void BM_MailgateRequests(benchmark::State& state) {
  static const std::string log = MailgateLog();
  auto loader = MakeRef<TMailgateLoader>();
  auto format = MakeRef<TMailgateRQFormat>();
  // The last argument is the name the log is read under. Its digits 260105 supply the day that the
  // lines lack, so the name must keep this form.
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); },
                       "logs/RQ260105.log");
}
BENCHMARK(BM_MailgateRequests)->Unit(benchmark::kMillisecond);

// Mailtraq's web-access log.
std::string MailtraqLog() {
  std::string log;
  for (int m = 0; m < kMailMessages; ++m) {
    // One request in three is a POST. The address is a path without a host, and date and time are
    // separated by a blank like all other fields, so together they take up two.
    log += "www 10.0.0." + MailNumber(1 + m % 250) + " 05/01/2026 10:" + MailNumber(10 + m % 50) +
           ':' + MailNumber(10 + m % 49) + " user" + MailNumber(m % 900) + " - " +
           (m % 3 ? "GET" : "POST") + " /mail/folder" + MailNumber(m % 500) + ".html\n";
  }
  return log;
}

void BM_MailtraqRequests(benchmark::State& state) {
  static const std::string log = MailtraqLog();
  auto loader = MakeRef<TMailtraqLoader>();
  auto format = MakeRef<TMailtraqFormat>();
  ReadLogThroughFormat(state, log, *format, [&] { loader->PrepareFormat(*format); });
}
BENCHMARK(BM_MailtraqRequests)->Unit(benchmark::kMillisecond);

}  // namespace
