#include "views/aliases/ValidateAliasesDialogs.h"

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
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Metrics.h"
#include "reports/tasks/Modules.h"
#include "views/docks/ProblemDialogs.h"
#include "views/filters/ScrollBarNames.h"

namespace {
constexpr TColor kProblemsOddRow = 0xFFF0F0;
constexpr int kProblemsStartDelay = 100;  // ms
}  // namespace

TdlgValidateAliases::TdlgValidateAliases(QWidget* parent)
    : TdlgTallador(parent),
      pnlProgress(new QWidget(pnlBottom)),
      pbProgressBar(new QProgressBar(pnlProgress)),
      pnlView(new QWidget(pnlClient)),
      lblNoIssues(new QLabel(QStringLiteral("No issues were found with your aliases."), pnlView)),
      vewProblems(new TQelView(pnlView)),
      tbProblems(new QToolBar(pnlView)),
      cbSort(new QComboBox(pnlView)),
      tmrStart(new QTimer(this)),
      catalogue_(MakeRef<TCatalogue>()),
      module_(MakeRef<TModule>()) {
  setObjectName(QStringLiteral("dlgValidateAliases"));
  setWindowTitle(QStringLiteral("Troubleshoot Aliases"));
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
  tmrStart->setInterval(kProblemsStartDelay);
  connect(tmrStart, &QTimer::timeout, this, [this] {
    GuardQtCall("TdlgValidateAliases.tmrStartClick", [this] { tmrStartClick(); });
  });
  resize(560, 400);
}

TdlgValidateAliases::~TdlgValidateAliases() = default;

void TdlgValidateAliases::BuildView() {
  pnlView->setObjectName(QStringLiteral("pnlView"));
  lblNoIssues->setObjectName(QStringLiteral("lblNoIssues"));
  lblNoIssues->hide();
  tbProblems->setObjectName(QStringLiteral("tbProblems"));
  const auto action = [this](const char* name, const char* caption,
                             void (TdlgValidateAliases::*handler)()) {
    QAction* made = tbProblems->addAction(QString::fromUtf8(caption));
    made->setObjectName(QString::fromUtf8(name));
    connect(made, &QAction::triggered, this,
            [this, name, handler] { GuardQtCall(name, [this, handler] { (this->*handler)(); }); });
    return made;
  };
  btnResolve = action("btnResolve", "Resolve", &TdlgValidateAliases::btnResolveClick);
  btnIgnore = action("btnIgnore", "Ignore", &TdlgValidateAliases::btnIgnoreClick);
  tbProblems->addSeparator();
  btnExport = action("btnExport", "Export", &TdlgValidateAliases::btnExportClick);
  cbSort->setObjectName(QStringLiteral("cbSort"));
  cbSort->setAccessibleName(QStringLiteral("Sort by"));
  for (const char* name : kAliasProblemSortNames) cbSort->addItem(QString::fromUtf8(name));
  connect(cbSort, &QComboBox::currentIndexChanged, this, [this] {
    GuardQtCall("TdlgValidateAliases.cbSortChange", [this] { UpdateControls(); });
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
    if (!problems_.Valid(row)) return;
    const TAliasProblem& problem = problems_.Get(row);
    item.Captions()->Add(problem.description);
    item.FontColor = problem.active ? clWindowText : clGrayText;
    item.Color = row % 2 ? kProblemsOddRow : clWindow;
  };
  vewProblems->SetOnSelect([this](TQelView*, int32_t) { UpdateControls(); });
  vewProblems->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdlgValidateAliases.btnResolveClick", [this] { btnResolveClick(); });
  };
  auto* layout = new QVBoxLayout(pnlView);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(bar);
  layout->addWidget(lblNoIssues);
  layout->addWidget(vewProblems, 1);
}

void TdlgValidateAliases::Initialise() {
  TdlgTallador::Initialise();
  cbSort->setCurrentIndex(0);
  pnlView->setEnabled(false);
  btnOk->setEnabled(false);
  tmrStart->start();
}

bool TdlgValidateAliases::tmrStartClick() {
  tmrStart->stop();
  if (checked_ || checking_) return checked_;
  checking_ = true;
  const int32_t aliases = catalogue_->Count();
  pbProgressBar->setRange(0, std::max(0, aliases - 1));
  pbProgressBar->setValue(0);
  TAliasProblems found;
  module_->Reset();
  module_->SetOnIdle([this] {
    if (TWorkEngine* work = module_->CurrentWork()) {
      const int64_t done = work->Work().Position();
      pbProgressBar->setValue(static_cast<int>(std::max<int64_t>(0, done - 1)));
    }
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  });
  const TCatalogue& catalogue = *catalogue_;
  const bool ran = module_->RunWork(
      [&catalogue, &found, aliases](TWorkAction& action) {
        CheckAliasCatalogue(catalogue, found, [&action, aliases](int32_t alias) {
          action.SetProgress(alias + 1, aliases);
          return !action.Stopped();
        });
      },
      true);
  module_->SetOnIdle(nullptr);
  checking_ = false;
  if (!ran) return false;
  problems_ = std::move(found);
  checked_ = true;
  FitColumn();
  pnlView->setEnabled(true);
  btnOk->setEnabled(true);
  pnlProgress->hide();
  vewProblems->setVisible(problems_.Count() > 0);
  lblNoIssues->setVisible(problems_.Count() == 0);
  UpdateControls();
  if (problems_.Count() > 0) vewProblems->setFocus();
  return true;
}

void TdlgValidateAliases::UpdateControls() {
  problems_.Sort(static_cast<TAliasProblemSort>(std::max(0, cbSort->currentIndex())));
  const bool focused = problems_.Valid(vewProblems->ItemIndex());
  btnResolve->setEnabled(focused);
  btnIgnore->setEnabled(focused);
  btnExport->setEnabled(focused);
  vewProblems->Columns()->GetColumn(0)->Footer = "Total: " + FormatCount(problems_.Count());
  vewProblems->SetItemCount(problems_.Count());
  vewProblems->update();
}

void TdlgValidateAliases::btnResolveClick() {
  const int32_t row = vewProblems->ItemIndex();
  if (!problems_.Valid(row)) return;
  const TAliasProblem& problem = problems_.Get(row);
  const TAliasProblemChoices choices = AliasProblemChoicesOf(problem, *catalogue_);
  TLifePtr<TdlgProblem> dialog = CreateInitialised<TdlgProblem>(this);
  dialog->setWindowTitle(QStringLiteral("Resolve Alias Problem"));
  dialog->SetProblem(problem.description, choices.question);
  dialog->SetChoices(choices.choice[0], choices.choice[1], choices.choice[2]);
  dialog->Execute();
  ResolveAliasProblem(problems_, row, dialog->Result(), *catalogue_);
  UpdateControls();
}

void TdlgValidateAliases::btnIgnoreClick() {
  const int32_t row = vewProblems->ItemIndex();
  if (!problems_.Valid(row)) return;
  problems_.Ignore(row);
  if (problems_.Valid(row + 1)) vewProblems->SetItemIndex(row + 1);
  UpdateControls();
}

void TdlgValidateAliases::btnExportClick() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QFileDialog dialog(this, QStringLiteral("Export Troubleshoot Aliases to ..."), folder,
                     QStringLiteral("Text Files (*.txt);;All Files (*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportProblems(ToStdString(dialog.selectedFiles().front()));
}

bool TdlgValidateAliases::ExportProblems(const std::string& file) {
  QFile out(ToQString(file));
  const std::string text = AliasProblemsExportText(problems_);
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      out.write(text.data(), static_cast<qint64>(text.size())) ==
          static_cast<qint64>(text.size())) {
    return true;
  }
  ShowInformation("Unable to export to file " + file + ".", 0);
  return false;
}

void TdlgValidateAliases::reject() {
  // Cancel stops a running check; the dialog closes once it has ended.
  if (checking_) {
    module_->Stop();
    QTimer::singleShot(0, this, [this] { reject(); });
    return;
  }
  TdlgTallador::reject();
}

void TdlgValidateAliases::FitColumn() {
  vewProblems->Columns()->GetColumn(0)->Width = std::max(100, vewProblems->viewport()->width());
  vewProblems->UpdateScrollBars();
}

void TdlgValidateAliases::resizeEvent(QResizeEvent* event) {
  TdlgTallador::resizeEvent(event);
  FitColumn();
}
