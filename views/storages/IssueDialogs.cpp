/*
 * Lets the user go through the issues of an import and dismiss them, on copies of the inputs.
 * LoadControls fills working_ from inputs_ and gives it to the issue frame, which does the work
 * behind nearly every button and menu entry. When the modal run ends with OK, SaveControls writes
 * the remaining issues back; any other ending leaves inputs_ untouched. RunInitialise has to come
 * before Execute, because it creates working_. When nothing is left to show, UpdateControls itself
 * ends the dialog as accepted.
 */
#include "views/storages/IssueDialogs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/QelView.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "model/inputs/Inputs.h"
#include "views/storages/IssueFrames.h"

namespace {

constexpr int kIssuesHelpContext = 20;

// The text doubles as the accessible name and the hint as the description, so screen readers get
// what the eye sees. The bar is the button's parent and deletes it.
QToolButton* IssueToolButton(QToolBar* bar, const char* name, const QString& text,
                             const QString& hint) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(hint);
  button->setAccessibleName(text);
  button->setAccessibleDescription(hint);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  button->setMinimumWidth(88);
  button->setFocusPolicy(Qt::StrongFocus);
  bar->addWidget(button);
  return button;
}

QAction* IssueAction(QObject* owner, const char* name, const QString& text) {
  auto* action = new QAction(text, owner);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// Members are initialised in the order of their declaration, not of this list: pnlClient has to
// exist before tbIssues, and tbIssues before the buttons placed on it.
TdlgIssues::TdlgIssues(QWidget* parent)
    : TdlgTallador(parent),
      lblIntro(new QLabel(pnlClient)),
      fmeIssues(new TfmeIssues(pnlClient)),
      tbIssues(new QToolBar(pnlClient)),
      btnDismissAll(IssueToolButton(tbIssues, "btnDismissAll", QStringLiteral("Dismiss all"),
                                    QStringLiteral("Dismiss all issues"))),
      btnDismiss(IssueToolButton(tbIssues, "btnDismiss", QStringLiteral("Dismiss"),
                                 QStringLiteral("Dismiss selected issue or input"))),
      btnSend(IssueToolButton(tbIssues, "btnSend", QStringLiteral("Send to"),
                              QStringLiteral("Export issues"))),
      btnInformation(nullptr),
      pmIssues(new QMenu(this)),
      Help1(IssueAction(this, "Help1", QStringLiteral("&Help"))),
      mnuFolder(IssueAction(this, "mnuFolder", QStringLiteral("Open containing folder"))),
      mnuDismiss(IssueAction(this, "mnuDismiss", QStringLiteral("Dismiss"))),
      pmSend(new QMenu(this)),
      mnuCopy(IssueAction(this, "mnuCopy", QStringLiteral("Clipboard"))),
      mnuSupport(IssueAction(this, "mnuSupport", QStringLiteral("Email support..."))),
      mnuExport(IssueAction(this, "mnuExport", QStringLiteral("Review file..."))) {
  setObjectName(QStringLiteral("dlgIssues"));
  setWindowTitle(QStringLiteral("Log File Issues"));
  setProperty(kHelpContextProperty, kIssuesHelpContext);
  setSizeGripEnabled(true);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  lblIntro->setObjectName(QStringLiteral("lblIntro"));
  lblIntro->setWordWrap(true);
  lblIntro->setText(QStringLiteral(
      "The following issues were found when importing your log files.\n"
      "Select an issue to see the line of the log file with the problem.\n\n"
      "It is common for log files to contain some defective lines that cannot be imported."));
  tbIssues->setObjectName(QStringLiteral("tbIssues"));
  tbIssues->addSeparator();
  // Made here and not in the initialiser list, because buttons join the bar in the order they are
  // created and this one belongs after the separator.
  btnInformation = IssueToolButton(tbIssues, "btnInformation", QStringLiteral("Help"),
                                   QStringLiteral("Help for the selected issue"));

  pmSend->setObjectName(QStringLiteral("pmSend"));
  mnuCopy->setShortcut(QKeySequence::Copy);
  mnuCopy->setShortcutContext(Qt::WindowShortcut);
  // Added to the dialog as well as to the menu, so that the copy shortcut works in the whole
  // window without the menu being open.
  addAction(mnuCopy);
  pmSend->addAction(mnuCopy);
  pmSend->addAction(mnuSupport);
  pmSend->addAction(mnuExport);
  btnSend->setMenu(pmSend);
  // The arrow opens the menu by itself; a click on the button's main part reaches btnSendClick,
  // which opens the same menu.
  btnSend->setPopupMode(QToolButton::MenuButtonPopup);

  pmIssues->setObjectName(QStringLiteral("pmIssues"));
  pmIssues->addAction(Help1);
  pmIssues->setDefaultAction(Help1);
  pmIssues->addAction(mnuFolder);
  pmIssues->addSeparator();
  pmIssues->addAction(mnuDismiss);
  fmeIssues->vewIssues->SetPopupMenu(pmIssues);

  auto* client = new QVBoxLayout(pnlClient);
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(lblIntro);
  client->addWidget(tbIssues);
  client->addWidget(fmeIssues, 1);
  resize(560, 480);

  // Each handler runs inside GuardQtCall under the name given here. Entries that share a handler
  // share its name as well: Help1, the "Help" button and a double click all report as
  // btnInformationClick.
  auto bind = [this](QAction* action, const char* where, void (TdlgIssues::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, where, handler] { GuardQtCall(where, [this, handler] { (this->*handler)(); }); });
  };
  auto bindButton = [this](QToolButton* button, const char* where,
                           void (TdlgIssues::*handler)()) {
    connect(button, &QToolButton::clicked, this,
            [this, where, handler] { GuardQtCall(where, [this, handler] { (this->*handler)(); }); });
  };
  bindButton(btnDismissAll, "TdlgIssues.btnDismissAllClick", &TdlgIssues::btnDismissAllClick);
  bindButton(btnDismiss, "TdlgIssues.btnDismissClick", &TdlgIssues::btnDismissClick);
  bindButton(btnSend, "TdlgIssues.btnSendClick", &TdlgIssues::btnSendClick);
  bindButton(btnInformation, "TdlgIssues.btnInformationClick", &TdlgIssues::btnInformationClick);
  bind(Help1, "TdlgIssues.btnInformationClick", &TdlgIssues::btnInformationClick);
  bind(mnuFolder, "TdlgIssues.mnuFolderClick", &TdlgIssues::mnuFolderClick);
  bind(mnuDismiss, "TdlgIssues.btnDismissClick", &TdlgIssues::btnDismissClick);
  bind(mnuCopy, "TdlgIssues.mnuCopyClick", &TdlgIssues::mnuCopyClick);
  bind(mnuSupport, "TdlgIssues.btnSupportClick", &TdlgIssues::btnSupportClick);
  bind(mnuExport, "TdlgIssues.btnExportClick", &TdlgIssues::btnExportClick);
  fmeIssues->vewIssues->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdlgIssues.btnInformationClick", [this] { btnInformationClick(); });
  };
  setTabOrder(tbIssues, btnDismissAll);
}

TdlgIssues::~TdlgIssues() = default;

void TdlgIssues::Initialise() {
  TdlgTallador::Initialise();
  fmeIssues->RunInitialise();
  // LoadControls uses the list without asking whether it exists, so it is made here, once for all
  // runs of the dialog.
  working_ = MakeRef<TInputs>();
}

// The reverse of Initialise: the frame lets go of the list before the list is released, and the
// base comes last.
void TdlgIssues::Finalise() {
  fmeIssues->SetInputs(nullptr);
  working_.reset();
  fmeIssues->RunFinalise();
  TdlgTallador::Finalise();
}

bool TdlgIssues::Execute() {
  LoadControls();
  UpdateControls();
  // emptied_ was set by UpdateControls just above if there is nothing to show; the dialog then
  // never opens and the answer is true. SaveControls runs in that case too.
  const bool ok = emptied_ || RunModal(*this) == static_cast<int>(TModalResult::OK);
  if (ok) SaveControls();
  return ok;
}

// Starts each run from the given inputs, so dismissals left over from a cancelled run are dropped
// here. With inputs_ null the working list stays empty.
void TdlgIssues::LoadControls() {
  emptied_ = false;
  working_->Clear();
  if (inputs_) {
    for (int32_t i = 0; i < inputs_->Count(); ++i) {
      TInput* given = inputs_->GetInput(i);
      TInput* copy = working_->FindByName(given->Name());
      if (!copy) {
        copy = AdvClone(given);
        working_->Add(copy);
      }
      // Cleared before filling, so the copy holds exactly the given input's issues whether or not
      // the clone brought some along.
      copy->Issues()->Clear();
      copy->Issues()->AddAll(*given->Issues());
    }
  }
  fmeIssues->SetInputs(working_.get());
  fmeIssues->SetBrowse(browse_);
  fmeIssues->SetHelp(help_);
  fmeIssues->SetStorage(storage_);
  // Expanded only after SetInputs, as the frame must know the list first.
  if (working_->Count() > 0) fmeIssues->Expand(working_->GetInput(0));
  btnDismissAll->setFocus();
}

// Serves two moments. Before the dialog is shown, only emptied_ is set and Execute skips the modal
// run. While it is visible, dismissing the last issue ends it with OK, so the dismissals are
// saved: with one issue left, "Dismiss" empties the frame, done(OK) follows and Execute calls
// SaveControls.
void TdlgIssues::UpdateControls() {
  fmeIssues->UpdateControls();
  if (!fmeIssues->IsEmpty()) return;
  emptied_ = true;
  if (isVisible()) done(static_cast<int>(TModalResult::OK));
}

void TdlgIssues::SaveControls() {
  if (inputs_) {
    for (int32_t i = 0; i < working_->Count(); ++i) {
      TInput* copy = working_->GetInput(i);
      // Matched by name rather than position, so the two lists need not line up; a copy whose name
      // is no longer found is passed over.
      if (TInput* given = inputs_->FindByName(copy->Name())) {
        given->Issues()->Clear();
        given->Issues()->AddAll(*copy->Issues());
      }
    }
  }
  // The frame lets go of the list before its inputs are cleared away.
  fmeIssues->SetInputs(nullptr);
  working_->Clear();
}

void TdlgIssues::btnInformationClick() { fmeIssues->ShowHelp(); }
void TdlgIssues::btnExportClick() { fmeIssues->Export(); }

void TdlgIssues::btnDismissAllClick() {
  // Refreshed only when the frame answers true; the refresh may close the dialog, so nothing may
  // follow it here.
  if (fmeIssues->DismissAll()) UpdateControls();
}

void TdlgIssues::btnDismissClick() {
  if (fmeIssues->Dismiss()) UpdateControls();
}

void TdlgIssues::btnSupportClick() { fmeIssues->EmailSupport(); }
void TdlgIssues::mnuCopyClick() { fmeIssues->CopyToClipboard(); }
void TdlgIssues::btnSendClick() { btnSend->showMenu(); }
void TdlgIssues::mnuFolderClick() { fmeIssues->OpenFolder(); }
