#pragma once

// Sending one report file by mail at once, free of widgets: the message the
// send dialog fills in, the transport chosen by the mail settings, and the
// outcome that tells a cancelled dialog from a failed send.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TAdvStrings;
class TEmailSettings;
class TEmailTask;

// The addresses (","-separated lists) and subject the user typed.
struct TReportEmail {
  std::string to;
  std::string cc;
  std::string bcc;
  std::string subject;
};

// Clears `list` and adds the trimmed pieces of the ","-separated `text`,
// empty pieces left out.
void SetReportAddressList(TAdvStrings& list, std::string_view text);

// The body: the subject, "---", "Sent by " and the product title, and the
// date as given (the short date format).
std::vector<std::string> ReportEmailBody(const std::string& subject,
                                         const std::string& product_title,
                                         const std::string& date_text);

// Puts the addresses, the subject and the body into the mail task.
void FillReportEmail(TEmailTask& task, const TReportEmail& mail, const std::string& product_title,
                     const std::string& date_text);

// Sends the task with the attachment by the settings' transport: 0 SMTP
// (server, port, sender), 1 the user's mail client (profile, password, the
// active session); any other raises "Unknown email transport style". Over
// SMTP, `stopped` (when given) is asked while the server is waited for: true
// ends the send with "Stopped".
void PostReportEmail(TEmailTask& task, const TEmailSettings& settings,
                     const std::string& attachment, const std::function<bool()>& stopped = {});

// Whether the transport's send can be stopped: SMTP's can, the mail
// client's (a compose window the user closes) cannot.
bool ReportEmailStoppable(const TEmailSettings& settings);

// What the send dialog answers its caller: nothing sent and cancelled until
// the user confirms; then sent, or failed with the reason (which the caller
// shows).
struct TSendOutcome {
  bool sent = false;
  bool cancelled = true;
  std::string error;
};

// PostReportEmail after the user confirmed, its failure caught.
TSendOutcome SendConfirmedReportEmail(TEmailTask& task, const TEmailSettings& settings,
                                      const std::string& attachment,
                                      const std::function<bool()>& stopped = {});
