/*
 * Turns the typed addresses and subject into a filled mail task and sends that task by the
 * transport the settings name. FillReportEmail has to come before a send, because the sending
 * functions only add the attachment and the connection details. Failures travel as exceptions out
 * of PostReportEmail, and SendConfirmedReportEmail turns them into an outcome.
 */
#include "views/reports/EmailSendRules.h"

#include <exception>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvStrings.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/PublishTasks.h"

namespace {

constexpr uint8_t kReportEmailBySMTP = 0;
constexpr uint8_t kReportEmailByMailClient = 1;

}  // namespace

void SetReportAddressList(TAdvStrings& list, std::string_view text) {
  list.Clear();
  std::size_t start = 0;
  // The bound includes the end of the text, so a piece after a last comma is looked at too and
  // dropped as empty. For "a, ,b" the list gets "a" and "b"; an empty text takes one turn and
  // leaves the list empty.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string piece = StringTrim(text.substr(start, end - start));
    if (!piece.empty()) list.Add(piece);
    start = end + 1;
  }
}

std::vector<std::string> ReportEmailBody(const std::string& subject,
                                         const std::string& product_title,
                                         const std::string& date_text) {
  return {subject, "---", "Sent by " + product_title, date_text};
}

void FillReportEmail(TEmailTask& task, const TReportEmail& mail, const std::string& product_title,
                     const std::string& date_text) {
  // The address lists and the body are cleared before they are filled, so a task used for an
  // earlier message keeps nothing of it.
  SetReportAddressList(task.Tos(), mail.to);
  SetReportAddressList(task.Ccs(), mail.cc);
  SetReportAddressList(task.Bccs(), mail.bcc);
  task.Subject = mail.subject;
  task.Body().Clear();
  for (const std::string& line : ReportEmailBody(mail.subject, product_title, date_text)) {
    task.Body().Add(line);
  }
}

void PostReportEmail(TEmailTask& task, const TEmailSettings& settings,
                     const std::string& attachment, const std::function<bool()>& stopped) {
  switch (settings.Transport) {
    case kReportEmailBySMTP: {
      // The task is the export module's: the check is its own for this send.
      struct TStopCheckReset {
        TEmailTask& task;
        // The destructor runs on return and on a throw alike. The check may refer to locals of the
        // caller, so it must not stay in a task that lives longer than this call.
        ~TStopCheckReset() { task.StopCheck = nullptr; }
      } reset{task};
      task.StopCheck = stopped;
      task.SendSMTP(settings.Server, settings.Port, attachment, settings.Sender);
      return;
    }
    case kReportEmailByMailClient:
      task.SendMAPI(settings.MapiProfile, settings.Password, attachment, settings.UseActiveSession);
      return;
    default:
      throw EAdvanced("Post", "Unknown email transport style");
  }
}

bool ReportEmailStoppable(const TEmailSettings& settings) {
  return settings.Transport == kReportEmailBySMTP;
}

TSendOutcome SendConfirmedReportEmail(TEmailTask& task, const TEmailSettings& settings,
                                      const std::string& attachment,
                                      const std::function<bool()>& stopped) {
  TSendOutcome outcome;
  // The default outcome says cancelled, which no longer holds once a send is tried.
  outcome.cancelled = false;
  try {
    PostReportEmail(task, settings, attachment, stopped);
    // Reached only when the post did not throw, so a failure leaves sent false.
    outcome.sent = true;
  } catch (const EAdvanced& error) {
    outcome.error = error.Reason();
  } catch (const std::exception& error) {
    outcome.error = error.what();
  }
  return outcome;
}
