#pragma once

// The mail dialogs: TdlgEmail ("Email Settings") edits a mail transport
// settings object through the e-mail settings frame; TdlgSendEmail ("Send
// E-mail") mails one report file at once, with the addresses and subject the
// user types, by the transport of the export module's settings. The send
// dialog does not show a failure: it tells its caller whether the message
// was sent, cancelled, or failed and why. Main thread only.

#include <string>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"
#include "views/reports/EmailSendRules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TEmailSettings;
class TEmailTask;
class THTMLLabel;
class TfmeEmail;

class TdlgEmail : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgEmail(QWidget* parent = nullptr);

  // Borrowed; set before Execute. OK saves the frame into it.
  void SetSettings(TEmailSettings* settings) { settings_ = settings; }

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;

  TfmeEmail* fmeEmail;

 private:
  TEmailSettings* settings_ = nullptr;
};

// An edit with `label` as its buddy, named for screen readers by the
// label's text without "&" and ":" (the mail fields here and in the export
// wizard).
QLineEdit* NewLabelledReportEdit(QWidget* parent, const char* name, QLabel* label);

// Runs "Email Settings" on `settings`; answers whether it closed with OK.
bool EditEmailSettings(QWidget* parent, TEmailSettings& settings);

class TdlgSendEmail : public TdlgTallador {
  Q_OBJECT
 public:
  // The mail task, settings and product title are the export module's
  // when the program runs.
  explicit TdlgSendEmail(QWidget* parent = nullptr);
  ~TdlgSendEmail() override;

  // Borrowed; the task gets the message, the settings choose the transport.
  TEmailTask* EmailTask = nullptr;
  TEmailSettings* EmailSettings = nullptr;
  std::string ProductTitle;
  std::string Attachment;

  void SetSubject(const std::string& subject);
  // Shown above the addresses; may hold the HTML label's markup.
  void SetDescription(const std::string& description);
  const TSendOutcome& Outcome() const { return outcome_; }

  // Nothing sent, cancelled.
  void LoadControls() override;
  // After OK: the message goes out; a failure is kept in Outcome.
  void SaveControls() override;
  void UpdateControls() override;
  void btnOptionsClick();

  // Runs the dialog on the attachment; answers whether it was sent.
  // `cancelled` tells the user's Cancel from a failure, whose reason goes to
  // `error` when given.
  static bool Send(QWidget* parent, const std::string& subject, const std::string& description,
                   const std::string& attachment, bool& cancelled, std::string* error = nullptr);

  THTMLLabel* lblDesc;
  QLabel* lblTo;
  QLineEdit* edtTo;
  QLabel* lblCc;
  QLineEdit* edtCc;
  QLabel* lblBcc;
  QLineEdit* edtBcc;
  QLabel* lblSubject;
  QLineEdit* edtSubject;
  QPushButton* btnOptions;

 private:
  TSendOutcome outcome_;
  // Used when the program gives no mail task.
  TRef<TEmailTask> own_task_;
};
