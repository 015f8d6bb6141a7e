/*
 * Builds the two mail dialogs and carries out the send. The settings dialog works on a borrowed
 * settings object, which must be set before it runs because LoadControls hands it straight to the
 * frame. The send dialog finds its task, settings and product title while it is constructed, then
 * Send adds the subject, description and attachment. The mailing itself happens in SaveControls,
 * behind a progress window, and its result stays in outcome_, which Send reads once Execute has
 * returned.
 */
#include "views/reports/EmailDialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ModuleHooks.h"
#include "app/Talladors.h"
#include "controls/LifeCycles.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/EmailSettings.h"
#include "reports/tasks/ExportModules.h"
#include "reports/tasks/PublishTasks.h"
#include "views/docks/WorkProgressDialogs.h"
#include "views/options/FrameEmail.h"

namespace {

QLabel* NewSendEmailLabel(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TdlgEmail::TdlgEmail(QWidget* parent) : TdlgTallador(parent), fmeEmail(new TfmeEmail(pnlClient)) {
  setObjectName(QStringLiteral("dlgEmail"));
  setWindowTitle(QStringLiteral("Email Settings"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(fmeEmail);
}

// The frame gets the settings object first, so that it has one by the time its own LoadControls
// runs.
void TdlgEmail::LoadControls() {
  fmeEmail->SetSettings(settings_);
  fmeEmail->LoadControls();
}

void TdlgEmail::SaveControls() { fmeEmail->SaveControls(); }

void TdlgEmail::UpdateControls() { fmeEmail->UpdateControls(); }

// The label must already carry its final caption, because the accessible name is taken from it
// once, here: "&To:" gives "To". The characters are removed from a copy of the text, so the
// visible caption keeps its shortcut and colon.
QLineEdit* NewLabelledReportEdit(QWidget* parent, const char* name, QLabel* label) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  label->setBuddy(edit);
  edit->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
  return edit;
}

// The caller's object is edited directly, not a copy, so it must outlive the dialog.
bool EditEmailSettings(QWidget* parent, TEmailSettings& settings) {
  TLifePtr<TdlgEmail> dialog = CreateInitialised<TdlgEmail>(parent);
  dialog->SetSettings(&settings);
  return dialog->Execute();
}

// Members are initialised in the order the class declares them, not the order written here. Each
// label is declared before its edit, so NewLabelledReportEdit receives a finished label; keep that
// order when adding fields.
TdlgSendEmail::TdlgSendEmail(QWidget* parent)
    : TdlgTallador(parent),
      lblDesc(new THTMLLabel(pnlClient)),
      lblTo(NewSendEmailLabel(pnlClient, "lblTo", "&To:")),
      edtTo(NewLabelledReportEdit(pnlClient, "edtTo", lblTo)),
      lblCc(NewSendEmailLabel(pnlClient, "lblCc", "&Cc:")),
      edtCc(NewLabelledReportEdit(pnlClient, "edtCc", lblCc)),
      lblBcc(NewSendEmailLabel(pnlClient, "lblBcc", "&Bcc:")),
      edtBcc(NewLabelledReportEdit(pnlClient, "edtBcc", lblBcc)),
      lblSubject(NewSendEmailLabel(pnlClient, "lblSubject", "&Subject:")),
      edtSubject(NewLabelledReportEdit(pnlClient, "edtSubject", lblSubject)),
      btnOptions(new QPushButton(QStringLiteral("&Options"), pnlClient)) {
  setObjectName(QStringLiteral("dlgSendEmail"));
  setWindowTitle(QStringLiteral("Send E-mail"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  lblDesc->setObjectName(QStringLiteral("lblDesc"));
  lblDesc->SetWordWrap(true);
  btnOptions->setObjectName(QStringLiteral("btnOptions"));
  btnOptions->setAccessibleName(QStringLiteral("Email options"));
  edtTo->setMinimumWidth(320);
  auto* grid = new QGridLayout(pnlClient);
  grid->addWidget(lblDesc, 0, 0, 1, 2);
  // Row 1 holds no widget and only separates the description from the fields, which therefore
  // start at row 2.
  grid->setRowMinimumHeight(1, 8);
  int row = 2;
  for (auto [label, edit] : {std::pair<QLabel*, QLineEdit*>{lblTo, edtTo},
                             {lblCc, edtCc},
                             {lblBcc, edtBcc},
                             {lblSubject, edtSubject}}) {
    grid->addWidget(label, row, 0);
    // The row advances only after label and edit have shared it; four fields from row 2 leave row
    // 6 for the Options button.
    grid->addWidget(edit, row++, 1);
  }
  grid->addWidget(btnOptions, row, 0, 1, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  connect(btnOptions, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgSendEmail.btnOptionsClick", [this] { btnOptionsClick(); }); });

  if (TTallador* app = TalladorApplication()) {
    // These pointers are borrowed from the export module. The module may have no publish task
    // while still giving settings and title, so the task is tested by itself.
    if (TExportModule* module = ExportModuleOf(*app)) {
      if (module->PublishTask()) EmailTask = &module->PublishTask()->Email();
      EmailSettings = module->Settings();
      ProductTitle = module->ProductTitle();
    }
  }
  // From here on EmailTask is not null, which SaveControls relies on when it dereferences it.
  // own_task_ holds the reference that keeps the fallback task alive as long as the dialog.
  if (!EmailTask) {
    own_task_ = MakeRef<TEmailTask>();
    EmailTask = own_task_.get();
  }
}

TdlgSendEmail::~TdlgSendEmail() = default;

void TdlgSendEmail::SetSubject(const std::string& subject) {
  edtSubject->setText(ToQString(subject));
}

void TdlgSendEmail::SetDescription(const std::string& description) {
  lblDesc->SetCaption(ToQString(description));
}

// A fresh outcome means cancelled, so a dialog that closes without reaching SaveControls reports a
// cancel and not a failure.
void TdlgSendEmail::LoadControls() { outcome_ = TSendOutcome(); }

void TdlgSendEmail::SaveControls() {
  const TReportEmail mail{ToStdString(edtTo->text()), ToStdString(edtCc->text()),
                          ToStdString(edtBcc->text()), ToStdString(edtSubject->text())};
  // The task is filled before the settings are checked, so it holds the new message even when
  // nothing can be sent.
  FillReportEmail(*EmailTask, mail, ProductTitle, FormatDateTime("ddddd", DateNow()));
  if (!EmailSettings) {
    // Neither sent nor cancelled is how a failure is told apart; the text is its reason.
    outcome_ = {false, false, "No email settings are given."};
    return;
  }
  // SMTP's waits on the server end at Stop; the mail client's compose
  // window is the user's to close, so its send offers no Stop.
  TSendOutcome outcome;
  // The action writes into the local outcome by reference, and its stop check asks the progress
  // action whether the user pressed Stop.
  const bool ran = RunWorkWithProgress(
      this, "Send E-mail", "Sending the report by e-mail ...",
      [&](TWorkAction& action) {
        outcome = SendConfirmedReportEmail(*EmailTask, *EmailSettings, Attachment,
                                           [&action] { return action.Stopped(); });
      },
      ReportEmailStoppable(*EmailSettings));
  // Stopped before the message went: the user cancelled it.
  if (!ran && !outcome.sent) outcome = TSendOutcome();
  // A stop that came too late leaves sent true, so a message that went out is still reported as
  // sent.
  outcome_ = outcome;
}

void TdlgSendEmail::UpdateControls() { btnOptions->setEnabled(EmailSettings != nullptr); }

void TdlgSendEmail::btnOptionsClick() {
  if (EmailSettings) EditEmailSettings(this, *EmailSettings);
}

// The result of Execute is not used, since OK only means that a send was tried. The error text is
// overwritten in each case: it is empty after a success or a cancel.
bool TdlgSendEmail::Send(QWidget* parent, const std::string& subject,
                         const std::string& description, const std::string& attachment,
                         bool& cancelled, std::string* error) {
  TLifePtr<TdlgSendEmail> dialog = CreateInitialised<TdlgSendEmail>(parent);
  dialog->SetSubject(subject);
  dialog->SetDescription(description);
  dialog->Attachment = attachment;
  dialog->Execute();
  cancelled = dialog->Outcome().cancelled;
  if (error) *error = dialog->Outcome().error;
  return dialog->Outcome().sent;
}
