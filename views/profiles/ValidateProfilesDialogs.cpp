#include "views/profiles/ValidateProfilesDialogs.h"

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

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/gui/Colors.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Metrics.h"
#include "model/selection/Profiles.h"
#include "reports/tasks/Modules.h"
#include "views/docks/ProblemDialogs.h"
#include "views/filters/ScrollBarNames.h"

namespace {
constexpr TColor kProfileProblemsOddRow = 0xFFF0F0;
constexpr int kProfileProblemsStartDelay = 100;  // ms
}  // namespace

TdlgValidateProfiles::TdlgValidateProfiles(QWidget* parent)
    : TdlgTallador(parent),
      pnlProgress(new QWidget(pnlBottom)),
      pbProgressBar(new QProgressBar(pnlProgress)),
      pnlView(new QWidget(pnlClient)),
      lblNoIssues(new QLabel(QStringLiteral("No issues were found with your profiles."), pnlView)),
      vewProblems(new TQelView(pnlView)),
      tbProblems(new QToolBar(pnlView)),
      cbSort(new QComboBox(pnlView)),
      tmrStart(new QTimer(this)),
      profiles_(MakeRef<TProfiles>()),
      module_(MakeRef<TModule>()) {
  setObjectName(QStringLiteral("dlgValidateProfiles"));
  setWindowTitle(QStringLiteral("Troubleshoot Profiles"));
  profiles_->BeginUpdate();  // a working copy: never published
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
  pbProgressBar->setObjectName(QStringLiteral("pbProgressBar"));
  pbProgressBar->setAccessibleName(QStringLiteral("Progress"));
  auto* progress = new QHBoxLayout(pnlProgress);
  progress->setContentsMargins(0, 0, 0, 0);
  progress->addWidget(new QLabel(QStringLiteral("Please wait..."), pnlProgress));
  progress->addWidget(pbProgressBar, 1);
  if (auto* bottom = qobject_cast<QBoxLayout*>(pnlBottom->layout()))
    bottom->insertWidget(0, pnlProgress, 1);
  BuildView();
  (new QVBoxLayout(pnlClient))->addWidget(pnlView);
  tmrStart->setObjectName(QStringLiteral("tmrStart"));
  tmrStart->setSingleShot(true);
  tmrStart->setInterval(kProfileProblemsStartDelay);
  connect(tmrStart, &QTimer::timeout, this, [this] {
    GuardQtCall("TdlgValidateProfiles.tmrStartClick", [this] { tmrStartClick(); });
  });
  resize(600, 420);
}

TdlgValidateProfiles::~TdlgValidateProfiles() = default;

void TdlgValidateProfiles::BuildView() {
  pnlView->setObjectName(QStringLiteral("pnlView"));
  lblNoIssues->setObjectName(QStringLiteral("lblNoIssues"));
  lblNoIssues->hide();
  tbProblems->setObjectName(QStringLiteral("tbProblems"));
  const auto action = [this](const char* name, const char* caption,
                             void (TdlgValidateProfiles::*handler)()) {
    QAction* made = tbProblems->addAction(QString::fromUtf8(caption));
    made->setObjectName(QString::fromUtf8(name));
    connect(made, &QAction::triggered, this,
            [this, name, handler] { GuardQtCall(name, [this, handler] { (this->*handler)(); }); });
    return made;
  };
  btnResolve = action("btnResolve", "&Resolve", &TdlgValidateProfiles::btnResolveClick);
  btnIgnore = action("btnIgnore", "&Ignore", &TdlgValidateProfiles::btnIgnoreClick);
  tbProblems->addSeparator();
  btnExport = action("btnExport", "&Export", &TdlgValidateProfiles::btnExportClick);
  cbSort->setObjectName(QStringLiteral("cbSort"));
  cbSort->setAccessibleName(QStringLiteral("Sort by"));
  for (const char* name : kProfileProblemSortNames) cbSort->addItem(QString::fromUtf8(name));
  connect(cbSort, &QComboBox::currentIndexChanged, this, [this] {
    GuardQtCall("TdlgValidateProfiles.cbSortChange", [this] { UpdateControls(); });
  });
  auto* sort_label = new QLabel(QStringLiteral("&Sort by:"), pnlView);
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
  column->Width = 540;
  vewProblems->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    if (!problems_.Valid(row)) return;
    const TProfileProblem& problem = problems_.Get(row);
    item.Captions()->Add(std::string(ProfileProblemKindName(problem.kind)) + " -- " +
                         problem.description);
    item.FontColor = problem.active ? clWindowText : clGrayText;
    item.Color = row % 2 ? kProfileProblemsOddRow : clWindow;
  };
  vewProblems->SetOnSelect([this](TQelView*, int32_t) { UpdateControls(); });
  vewProblems->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdlgValidateProfiles.btnResolveClick", [this] { btnResolveClick(); });
  };
  auto* layout = new QVBoxLayout(pnlView);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(bar);
  layout->addWidget(lblNoIssues);
  layout->addWidget(vewProblems, 1);
}

void TdlgValidateProfiles::Initialise() {
  TdlgTallador::Initialise();
  cbSort->setCurrentIndex(0);
  pnlView->setEnabled(false);
  btnOk->setEnabled(false);
  tmrStart->start();
}

bool TdlgValidateProfiles::tmrStartClick() {
  tmrStart->stop();
  if (checked_ || checking_) return checked_;
  checking_ = true;
  const int32_t count = profiles_->GetCount();
  pbProgressBar->setRange(0, std::max(0, count - 1));
  pbProgressBar->setValue(0);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TProfileProblems found;
  module_->Reset();
  module_->SetOnIdle([this] {
    if (TWorkEngine* work = module_->CurrentWork()) {
      const int64_t done = work->Work().Position();
      pbProgressBar->setValue(static_cast<int>(std::max<int64_t>(0, done - 1)));
    }
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  });
  const TProfiles& profiles = *profiles_;
  const bool ran = module_->RunWork(
      [&profiles, &found, count](TWorkAction& action) {
        CheckProfileKeywords(profiles, found, [&action, count](int32_t profile) {
          action.SetProgress(profile + 1, count);
          return !action.Stopped();
        });
      },
      true);
  module_->SetOnIdle(nullptr);
  QApplication::restoreOverrideCursor();
  checking_ = false;
  problems_ = std::move(found);
  checked_ = true;
  CheckEnded();
  return ran;
}

void TdlgValidateProfiles::CheckEnded() {
  FitColumn();
  pnlView->setEnabled(true);
  btnOk->setEnabled(true);
  pnlProgress->hide();
  vewProblems->setVisible(problems_.Count() > 0);
  lblNoIssues->setVisible(problems_.Count() == 0);
  UpdateControls();
  if (problems_.Count() > 0) {
    vewProblems->SetItemIndex(0);
    vewProblems->setFocus();
  }
}

void TdlgValidateProfiles::UpdateControls() {
  problems_.Sort(static_cast<TProfileProblemSort>(std::max(0, cbSort->currentIndex())));
  const bool focused = problems_.Valid(vewProblems->ItemIndex());
  btnResolve->setEnabled(focused);
  btnIgnore->setEnabled(focused);
  btnExport->setEnabled(focused);
  vewProblems->Columns()->GetColumn(0)->Footer = "Total: " + FormatCount(problems_.Count());
  vewProblems->SetItemCount(problems_.Count());
  vewProblems->update();
}

void TdlgValidateProfiles::btnResolveClick() {
  const int32_t row = vewProblems->ItemIndex();
  if (!problems_.Valid(row)) return;
  const TProfileProblem& problem = problems_.Get(row);
  const TProfileProblemChoices choices = ProfileProblemChoicesOf(problem, *profiles_);
  TLifePtr<TdlgProblem> dialog = CreateInitialised<TdlgProblem>(this);
  dialog->setWindowTitle(ToQString(choices.caption));
  dialog->SetProblem(problem.description, choices.question);
  dialog->SetChoices(choices.choice[0], choices.choice[1], choices.choice[2]);
  dialog->Execute();
  ResolveProfileProblem(*profiles_, problems_, row, dialog->Result());
  UpdateControls();
}

void TdlgValidateProfiles::btnIgnoreClick() {
  const int32_t row = vewProblems->ItemIndex();
  if (!problems_.Valid(row)) return;
  problems_.Ignore(row);
  if (problems_.Valid(row + 1)) vewProblems->SetItemIndex(row + 1);
  UpdateControls();
}

void TdlgValidateProfiles::btnExportClick() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QFileDialog dialog(this, QStringLiteral("Export Troubleshoot Profiles to ..."), folder,
                     QStringLiteral("Text Files (*.txt);;All Files (*)"));
  dialog.setObjectName(QStringLiteral("sdExport"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportProblems(ToStdString(dialog.selectedFiles().front()));
}

bool TdlgValidateProfiles::ExportProblems(const std::string& file) {
  QFile out(ToQString(file));
  const std::string text = ProfileProblemsExportText(problems_);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      out.write(text.data(), static_cast<qint64>(text.size())) ==
          static_cast<qint64>(text.size())) {
    return true;
  }
  ShowInformation("Unable to export to file " + file + ".", 0);
  return false;
}

void TdlgValidateProfiles::reject() {
  // Cancel stops a running check; the dialog closes once it has ended.
  if (checking_) {
    module_->Stop();
    QTimer::singleShot(0, this, [this] { reject(); });
    return;
  }
  TdlgTallador::reject();
}

void TdlgValidateProfiles::FitColumn() {
  vewProblems->Columns()->GetColumn(0)->Width = std::max(100, vewProblems->viewport()->width());
  vewProblems->UpdateScrollBars();
}

void TdlgValidateProfiles::resizeEvent(QResizeEvent* event) {
  TdlgTallador::resizeEvent(event);
  FitColumn();
}
