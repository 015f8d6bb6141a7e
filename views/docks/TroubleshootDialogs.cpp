/*
 * Runs a check on a worker while the dialog stays responsive, then hands its findings to a
 * sortable list. Initialise starts a one-shot timer, whose tick runs CheckAll through the module
 * and, when the outcome may be shown, goes on to TakeFound and CheckEnded. The flags checking_ and
 * checked_ keep a second check from starting and tell reject whether it must wait. From then on
 * the selection, the sort box and the row actions end in UpdateControls, which sorts again and
 * refreshes the list, its footer and the buttons.
 */
#include "views/docks/TroubleshootDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/gui/Colors.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Metrics.h"
#include "reports/tasks/Modules.h"
#include "views/filters/ScrollBarNames.h"

namespace {
// The bytes run blue, green, red, so this is a pale blue.
constexpr TColor kTroubleshootOddRow = 0xFFF0F0;
// Gives the dialog a moment to come up before the check begins.
constexpr int kTroubleshootStartDelay = 100;  // ms
}  // namespace

// Members are initialised in the order the header declares them, so each panel must stay declared
// before the widgets that take it as parent. Moving pnlView below vewProblems would hand the list
// an uninitialised parent.
TdlgTroubleshoot::TdlgTroubleshoot(QWidget* parent, const char* no_issues,
                                   const std::vector<const char*>& sort_names)
    : TdlgTallador(parent),
      pnlProgress(new QWidget(pnlBottom)),
      pbProgressBar(new QProgressBar(pnlProgress)),
      pnlView(new QWidget(pnlClient)),
      lblNoIssues(new QLabel(QString::fromUtf8(no_issues), pnlView)),
      vewProblems(new TQelView(pnlView)),
      tbProblems(new QToolBar(pnlView)),
      cbSort(new QComboBox(pnlView)),
      tmrStart(new QTimer(this)),
      module_(MakeRef<TModule>()) {
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
  pbProgressBar->setObjectName(QStringLiteral("pbProgressBar"));
  pbProgressBar->setAccessibleName(QStringLiteral("Progress"));
  auto* progress = new QHBoxLayout(pnlProgress);
  progress->setContentsMargins(0, 0, 0, 0);
  progress->addWidget(new QLabel(QStringLiteral("Please wait..."), pnlProgress));
  progress->addWidget(pbProgressBar, 1);
  // The panel goes in front of what the bottom row already holds, and its stretch of 1 lets the
  // bar take the spare width.
  if (auto* bottom = qobject_cast<QBoxLayout*>(pnlBottom->layout()))
    bottom->insertWidget(0, pnlProgress, 1);
  BuildView(sort_names);
  (new QVBoxLayout(pnlClient))->addWidget(pnlView);
  tmrStart->setObjectName(QStringLiteral("tmrStart"));
  tmrStart->setSingleShot(true);
  tmrStart->setInterval(kTroubleshootStartDelay);
  connect(tmrStart, &QTimer::timeout, this, [this] {
    GuardQtCall("TdlgTroubleshoot.tmrStartClick", [this] { tmrStartClick(); });
  });
}

TdlgTroubleshoot::~TdlgTroubleshoot() = default;

void TdlgTroubleshoot::BuildView(const std::vector<const char*>& sort_names) {
  pnlView->setObjectName(QStringLiteral("pnlView"));
  lblNoIssues->setObjectName(QStringLiteral("lblNoIssues"));
  lblNoIssues->hide();
  tbProblems->setObjectName(QStringLiteral("tbProblems"));
  // The name serves both as the action's object name and as the label passed to the guard. The
  // connection keeps only the pointer, so it must be a string that lives as long as the dialog,
  // such as a literal.
  const auto action = [this](const char* name, const char* caption,
                             void (TdlgTroubleshoot::*handler)()) {
    QAction* made = tbProblems->addAction(QString::fromUtf8(caption));
    made->setObjectName(QString::fromUtf8(name));
    connect(made, &QAction::triggered, this,
            [this, name, handler] { GuardQtCall(name, [this, handler] { (this->*handler)(); }); });
    return made;
  };
  btnResolve = action("btnResolve", "Resolve", &TdlgTroubleshoot::btnResolveClick);
  btnIgnore = action("btnIgnore", "Ignore", &TdlgTroubleshoot::btnIgnoreClick);
  tbProblems->addSeparator();
  btnExport = action("btnExport", "Export", &TdlgTroubleshoot::btnExportClick);
  cbSort->setObjectName(QStringLiteral("cbSort"));
  cbSort->setAccessibleName(QStringLiteral("Sort by"));
  // Filled before the signal is connected: the first item moves the index from -1 to 0, and
  // UpdateControls would then call the troubleshooter's pure virtual hooks while this constructor
  // is still running.
  for (const char* name : sort_names) cbSort->addItem(QString::fromUtf8(name));
  connect(cbSort, &QComboBox::currentIndexChanged, this, [this] {
    GuardQtCall("TdlgTroubleshoot.cbSortChange", [this] { UpdateControls(); });
  });
  auto* sort_label = new QLabel(QStringLiteral("Sort by:"), pnlView);
  sort_label->setBuddy(cbSort);
  auto* bar = new QHBoxLayout;
  bar->addWidget(tbProblems);
  bar->addStretch(1);
  bar->addWidget(sort_label);
  bar->addWidget(cbSort);

  vewProblems->setObjectName(QStringLiteral("vewProblems"));
  vewProblems->setAccessibleName(QStringLiteral("Problems"));
  vewProblems->setFocusPolicy(Qt::StrongFocus);
  NameScrollBars(*vewProblems, "Problems");
  TQelColumn* column = vewProblems->Columns()->AddColumn();
  column->Header = "Problem";
  column->Width = 500;
  vewProblems->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    // The row is checked against the current problems, because the view's own count changes only
    // in UpdateControls.
    if (row < 0 || row >= ProblemCount()) return;
    item.Captions()->Add(ProblemRow(row));
    // An ignored problem stays in the list, greyed.
    item.FontColor = ProblemActive(row) ? clWindowText : clGrayText;
    item.Color = row % 2 ? kTroubleshootOddRow : clWindow;
  };
  vewProblems->SetOnSelect([this](TQelView*, int32_t) { UpdateControls(); });
  vewProblems->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdlgTroubleshoot.btnResolveClick", [this] { btnResolveClick(); });
  };
  auto* layout = new QVBoxLayout(pnlView);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(bar);
  layout->addWidget(lblNoIssues);
  layout->addWidget(vewProblems, 1);
}

// The list and OK stay disabled until CheckEnded; the check itself waits for the timer.
void TdlgTroubleshoot::Initialise() {
  TdlgTallador::Initialise();
  cbSort->setCurrentIndex(0);
  pnlView->setEnabled(false);
  btnOk->setEnabled(false);
  tmrStart->start();
}

// A call during or after a check starts nothing and answers checked_. With show_after_failure_ a
// failed check answers false here, yet sets checked_, so a later call answers true.
bool TdlgTroubleshoot::tmrStartClick() {
  tmrStart->stop();
  if (checked_ || checking_) return checked_;
  checking_ = true;
  const int32_t count = CheckItemCount();
  // The bar counts from 0: five items give the range 0 to 4, and the idle handler shows position 1
  // as 0 and position 5 as 4. With no item or just one the range is 0 to 0, which Qt draws as a
  // busy bar.
  pbProgressBar->setRange(0, std::max(0, count - 1));
  pbProgressBar->setValue(0);
  if (wait_cursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
  module_->Reset();
  module_->SetOnIdle([this] {
    if (TWorkEngine* work = module_->CurrentWork()) {
      const int64_t done = work->Work().Position();
      pbProgressBar->setValue(static_cast<int>(std::max<int64_t>(0, done - 1)));
    }
    // Lets the dialog repaint and a click on Cancel reach reject while RunWork has not yet
    // returned.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  });
  const bool ran = module_->RunWork(
      [this, count](TWorkAction& action) {
        CheckAll([&action, count](int32_t item) {
          // The index counts from 0 but progress counts finished items, hence the 1 added. The
          // answer below is how a stop request reaches CheckAll.
          action.SetProgress(item + 1, count);
          return !action.Stopped();
        });
      },
      true);
  // Taken off once the work has ended, so the module no longer drives this dialog's bar.
  module_->SetOnIdle(nullptr);
  if (wait_cursor_) QApplication::restoreOverrideCursor();
  checking_ = false;
  // A stopped or failed check leaves the list and OK disabled and checked_ false, unless the
  // troubleshooter wants partial results.
  if (!ran && !show_after_failure_) return false;
  // Must come before CheckEnded, which reads ProblemCount to choose between the list and the
  // label.
  TakeFound();
  checked_ = true;
  CheckEnded();
  return ran;
}

// The panel is enabled and the list made visible before the focus is set, since Qt gives no focus
// to a disabled widget.
void TdlgTroubleshoot::CheckEnded() {
  FitColumn();
  pnlView->setEnabled(true);
  btnOk->setEnabled(true);
  pnlProgress->hide();
  vewProblems->setVisible(ProblemCount() > 0);
  lblNoIssues->setVisible(ProblemCount() == 0);
  UpdateControls();
  if (ProblemCount() > 0) vewProblems->setFocus();
}

void TdlgTroubleshoot::UpdateControls() {
  // An empty sort box has index -1, which becomes order 0. Sorting comes first so that the repaint
  // below shows the new order.
  SortProblems(std::max(0, cbSort->currentIndex()));
  const int32_t row = vewProblems->ItemIndex();
  const bool focused = row >= 0 && row < ProblemCount();
  btnResolve->setEnabled(focused);
  btnIgnore->setEnabled(focused);
  btnExport->setEnabled(focused);
  vewProblems->Columns()->GetColumn(0)->Footer = "Total: " + FormatCount(ProblemCount());
  vewProblems->SetItemCount(ProblemCount());
  vewProblems->update();
}

void TdlgTroubleshoot::btnResolveClick() {
  const int32_t row = vewProblems->ItemIndex();
  // Checked here as well as through the button's state, because a double-click arrives without
  // passing the button.
  if (row < 0 || row >= ProblemCount()) return;
  ResolveProblem(row);
  UpdateControls();
}

void TdlgTroubleshoot::btnIgnoreClick() {
  const int32_t row = vewProblems->ItemIndex();
  if (row < 0 || row >= ProblemCount()) return;
  IgnoreProblem(row);
  // Moves on to the next problem so that repeated clicks walk down the list: of three rows,
  // ignoring row 1 focuses row 2, and ignoring row 2 stays there.
  if (row + 1 < ProblemCount()) vewProblems->SetItemIndex(row + 1);
  UpdateControls();
}

void TdlgTroubleshoot::btnExportClick() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QFileDialog dialog(this, ToQString(ExportTitle()), folder,
                     QStringLiteral("Text Files (*.txt);;All Files (*)"));
  dialog.setObjectName(QStringLiteral("sdExport"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Qt adds this to a name typed without a suffix, so "problems" becomes "problems.txt".
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportProblems(ToStdString(dialog.selectedFiles().front()));
}

// Answers true only when the whole text was accepted; a file that won't open and a short write
// both end in the message. Without the text flag, the line ends go out just as ExportText made
// them.
bool TdlgTroubleshoot::ExportProblems(const std::string& file) {
  QFile out(ToQString(file));
  const std::string text = ExportText();
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      out.write(text.data(), static_cast<qint64>(text.size())) ==
          static_cast<qint64>(text.size())) {
    return true;
  }
  ShowInformation("Unable to export to file " + file + ".", 0);
  return false;
}

void TdlgTroubleshoot::reject() {
  // Cancel stops a running check; the dialog closes once it has ended.
  if (checking_) {
    module_->Stop();
    // Queued rather than waited for: this call runs inside the events pumped by the check's idle
    // handler, so it must return before the check can end. Each retry asks for the stop again
    // until checking_ is false, and then the dialog closes.
    QTimer::singleShot(0, this, [this] { reject(); });
    return;
  }
  TdlgTallador::reject();
}

void TdlgTroubleshoot::FitColumn() {
  // The single column fills the list's visible width but never drops below 100 pixels.
  vewProblems->Columns()->GetColumn(0)->Width = std::max(100, vewProblems->viewport()->width());
  vewProblems->UpdateScrollBars();
}

void TdlgTroubleshoot::resizeEvent(QResizeEvent* event) {
  TdlgTallador::resizeEvent(event);
  FitColumn();
}
