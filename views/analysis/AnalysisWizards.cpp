/*
 * Builds the analysis wizard's own pages and last-page controls, wires their events to the
 * handlers, and gives the wizard private copies of the task and the styles. The constructor makes
 * the widgets; Initialise attaches the behaviour, because the texts and the first page's successor
 * depend on FilterOnly, which is set in between. From then on control runs through page events:
 * entering or refreshing a page works out its buttons, and going on picks the next page. The
 * filter pages of the base class edit the same working copy, since SetTask points the inherited
 * Task at it.
 */
#include "views/analysis/AnalysisWizards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controls/CheckBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/templates/Styles.h"
#include "views/analysis/StyleFrames.h"
#include "views/drilldowns/DrilldownFrames.h"
#include "views/import/StorageFrames.h"
#include "views/import/StorageImages.h"

namespace {

// Puts a widget over the whole body of a new page.
template <class Widget>
Widget* NewAnalysisPageWidget(QWidget* body, const char* name) {
  auto* widget = new Widget(body);
  widget->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget);
  return widget;
}

// Makes a list with one column and no footer. The caller still has to put it into a layout and
// connect OnData.
TQelView* NewAnalysisList(QWidget* parent, const char* name, const char* accessible,
                          const char* header) {
  auto* view = new TQelView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setAccessibleName(QString::fromLatin1(accessible));
  view->setFocusPolicy(Qt::StrongFocus);
  view->Columns()->Footer = false;
  TQelColumn* column = view->Columns()->AddColumn();
  column->Header = header;
  column->Width = 400;
  return view;
}

}  // namespace

// The base constructor has to come first, as BuildPages and BuildLastPage add to its pnlPages,
// pgFirst and pgLast. The radio images must also exist before BuildPages, which hands them to the
// saved analyses list.
TwizSummaries::TwizSummaries(QWidget* owner)
    : TwizFiltered(owner),
      work_(MakeRef<TDrilldownTask>()),
      styles_(MakeRef<TStyles>()),
      radio_images_(MakeStorageRadioImages(style())) {
  BuildPages();
  BuildLastPage();
}

// Members are destroyed before the base class deletes the child widgets, so radio_images_ goes
// while vewSavedAnalyses still exists. The list therefore has to let go of the images here. The
// drilldowns frame is finalised here as well as in Finalise, which covers a wizard destroyed
// without running Finalise.
TwizSummaries::~TwizSummaries() {
  vewSavedAnalyses->SetStates(nullptr);
  fmeDrilldowns->RunFinalise();
}

void TwizSummaries::BuildPages() {
  pgFirst->setObjectName(QStringLiteral("pgFirst"));
  pgLast->setObjectName(QStringLiteral("pgLast"));

  pgStyles = NewPage(pnlPages, "pgStyles", "Select Analysis",
                     "Choose the type of analysis you wish to run.");
  fmeStyles = NewAnalysisPageWidget<TfmeStyles>(NewPageBody(pgStyles), "fmeStyles");

  pgSavedAnalyses = NewPage(pnlPages, "pgSavedAnalyses", "Select Saved Analysis",
                            "Choose a saved analysis to run.");
  QWidget* body = NewPageBody(pgSavedAnalyses);
  vewSavedAnalyses = NewAnalysisList(body, "vewSavedAnalyses", "Saved analyses", "Name");
  vewSavedAnalyses->SetStates(radio_images_.get());
  btnDelete = new QPushButton(QStringLiteral("&Delete"), body);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnDelete->setAccessibleName(QStringLiteral("Delete the saved analysis"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(vewSavedAnalyses, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btnDelete);
  column->addLayout(buttons);

  pgDrilldowns = NewPage(pnlPages, "pgDrilldowns", "Custom Analysis",
                         "Select the summaries you wish to see in the analysis.");
  fmeDrilldowns = NewAnalysisPageWidget<TfmeDrilldowns>(NewPageBody(pgDrilldowns), "fmeDrilldowns");
  fmeDrilldowns->vewDrilldowns->setAccessibleName(QStringLiteral("Summaries of the analysis"));

  pgStorages = NewPage(pnlPages, "pgStorages", "Storages",
                       "Select which storages you wish to report upon.");
  fmeStorages =
      NewAnalysisPageWidget<TfmeSelectStorages>(NewPageBody(pgStorages), "fmeStorages");
  // Only open storages are analysed: nothing to add here.
  fmeStorages->btnAdd->setVisible(false);
  fmeStorages->btnAddSeparator->setVisible(false);
}

void TwizSummaries::BuildLastPage() {
  chkAnalysis = NewBox(pgLast, "chkAnalysis", "Start analysis immediately.");
  chkAnalysis->SetChecked(true);
  chkSaveAnalysis = NewBox(pgLast, "chkSaveAnalysis", "Save this analysis for future re-use.");
  lblSaveAnalysis = new QLabel(QStringLiteral("&Name"), pgLast);
  lblSaveAnalysis->setObjectName(QStringLiteral("lblSaveAnalysis"));
  edtSaveAnalysis = new QLineEdit(pgLast);
  edtSaveAnalysis->setObjectName(QStringLiteral("edtSaveAnalysis"));
  edtSaveAnalysis->setAccessibleName(QStringLiteral("Name of the saved analysis"));
  lblSaveAnalysis->setBuddy(edtSaveAnalysis);
  sbSummary->setAccessibleName(QStringLiteral("Summary"));
  auto* column = new QVBoxLayout(pgLast);
  // The title's position is read before the layout takes the label over, so the whole column
  // starts where the title stood.
  column->setContentsMargins(pgLast->lblTitle->x(), pgLast->lblTitle->y(), 12, 8);
  column->addWidget(pgLast->lblTitle);
  column->addWidget(pgLast->lblText);
  column->addWidget(sbSummary, 1);
  column->addWidget(chkAnalysis);
  column->addWidget(chkSaveAnalysis);
  auto* name = new QHBoxLayout();
  // The left margin of 20 indents the name row under the save box it belongs to.
  name->setContentsMargins(20, 0, 0, 0);
  name->addWidget(lblSaveAnalysis);
  name->addWidget(edtSaveAnalysis, 1);
  column->addLayout(name);
  column->addWidget(pgLast->lblPrompt);
}

// Runs the base first, then the frames, and wires the pages last, because WirePages takes over
// events of pages that the base owns. FilterOnly is read by ApplyModeTexts and WirePages, so a
// later change to it has no effect on the texts or the first page's successor.
void TwizSummaries::Initialise() {
  TwizFiltered::Initialise();
  fmeStyles->RunInitialise();
  fmeStorages->RunInitialise();
  fmeDrilldowns->RunInitialise();
  saved_mode_ = false;
  OutputPage = pgLast;
  pgLast->SetPrompt("To begin analysis, click Finish.");
  ApplyModeTexts();
  WirePages();
}

// Goes in the reverse order of Initialise: the frame is finalised before the base.
void TwizSummaries::Finalise() {
  fmeDrilldowns->RunFinalise();
  TwizFiltered::Finalise();
}

void TwizSummaries::ApplyModeTexts() {
  const TAnalysisWizardTexts texts = AnalysisWizardTexts(FilterOnly);
  SetTitle(texts.title);
  pgFirst->SetTitle(texts.first_title);
  pgFirst->SetText(texts.first_text);
  pgLast->SetTitle(texts.last_title);
  pgLast->SetText(texts.last_text);
}

void TwizSummaries::WirePages() {
  // Turns a member function into a page event: the page argument is dropped and the call runs
  // inside GuardQtCall under the given name.
  const auto bind = [this](void (TwizSummaries::*handler)(), const char* where) {
    return [this, handler, where](TVorPage*) { GuardQtCall(where, [&] { (this->*handler)(); }); };
  };
  pgFirst->NextPage = PageOf(PageAfterFirst(FilterOnly));
  pgStyles->OnEnter = bind(&TwizSummaries::pgStylesRefresh, "TwizSummaries.pgStylesRefresh");
  // Entering and refreshing share one handler, so a Refresh() after a change works out the Next
  // button just as arriving on the page does.
  pgStyles->OnRefresh = pgStyles->OnEnter;
  pgStyles->OnNext = bind(&TwizSummaries::pgStylesNext, "TwizSummaries.pgStylesNext");
  fmeStyles->OnChange = [this] { pgStyles->Refresh(); };
  pgSavedAnalyses->OnEnter =
      bind(&TwizSummaries::pgSavedAnalysesRefresh, "TwizSummaries.pgSavedAnalysesRefresh");
  pgSavedAnalyses->OnRefresh = pgSavedAnalyses->OnEnter;
  pgSavedAnalyses->OnNext =
      bind(&TwizSummaries::pgSavedAnalysesNext, "TwizSummaries.pgSavedAnalysesNext");
  vewSavedAnalyses->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    vewSavedAnalysesData(row, item);
  };
  // A click on the radio image and a move of the selection lead to the same handler, so mouse and
  // keyboard choose alike.
  vewSavedAnalyses->OnStateClick = [this](TQelView*, int32_t row) { vewSavedAnalysesSelect(row); };
  vewSavedAnalyses->SetOnSelect([this](TQelView*, int32_t row) { vewSavedAnalysesSelect(row); });
  connect(btnDelete, &QPushButton::clicked, this,
          [this] { GuardQtCall("TwizSummaries.btnDeleteClick", [this] { btnDeleteClick(); }); });
  pgDrilldowns->OnEnter = bind(&TwizSummaries::pgDrilldownsEnter, "TwizSummaries.pgDrilldownsEnter");
  pgDrilldowns->OnLeave = bind(&TwizSummaries::pgDrilldownsLeave, "TwizSummaries.pgDrilldownsLeave");
  pgDrilldowns->OnRefresh =
      bind(&TwizSummaries::pgDrilldownsRefresh, "TwizSummaries.pgDrilldownsRefresh");
  // This successor is fixed, whereas the styles, saved analyses and storages pages set theirs in
  // their OnNext handlers.
  pgDrilldowns->NextPage = pgStorages;
  fmeDrilldowns->OnChange = [this] {
    GuardQtCall("TwizSummaries.fmeDrilldownsRefresh", [this] { fmeDrilldownsRefresh(); });
  };
  pgStorages->OnEnter = bind(&TwizSummaries::pgStoragesRefresh, "TwizSummaries.pgStoragesRefresh");
  pgStorages->OnRefresh = pgStorages->OnEnter;
  pgStorages->OnNext = bind(&TwizSummaries::pgStoragesNext, "TwizSummaries.pgStoragesNext");
  fmeStorages->OnRefresh = [this](TfmeSelectStorages*) {
    // The frame may refresh while another page is shown; without the check on Current() that
    // page's Next button would be changed.
    if (Current() == pgStorages) SetNextEnabled(fmeStorages->HasSelection());
  };
  pgDates->OnBack = bind(&TwizSummaries::pgDatesBack, "TwizSummaries.pgDatesBack");
  pgLast->OnBack = bind(&TwizSummaries::BackFromLast, "TwizSummaries.OutputPageBack");
  // The summary first (the base's), then Finish and the save box.
  const TVorPageEvent summary = pgLast->OnEnter;
  // The base's handler is captured by value because this assignment replaces the event it was read
  // from.
  pgLast->OnEnter = [this, summary](TVorPage* page) {
    if (summary) summary(page);
    GuardQtCall("TwizSummaries.pgLastRefresh", [this] { pgLastRefresh(); });
  };
  // A refresh skips the summary, so ticking the save box or typing a name only works out the save
  // controls and Finish again.
  pgLast->OnRefresh = bind(&TwizSummaries::pgLastRefresh, "TwizSummaries.pgLastRefresh");
  chkSaveAnalysis->OnClick = [this](QObject*) { chkSaveAnalysisClick(); };
  connect(edtSaveAnalysis, &QLineEdit::textChanged, this, [this] { edtSaveAnalysisChange(); });
}

// Turns the answer of the page rules into a page of this wizard. None gives null, meaning no next
// page, and Filtered is the base's pgSelection.
TVorPage* TwizSummaries::PageOf(TAnalysisPage page) {
  switch (page) {
    case TAnalysisPage::None:
      return nullptr;
    case TAnalysisPage::Styles:
      return pgStyles;
    case TAnalysisPage::SavedAnalyses:
      return pgSavedAnalyses;
    case TAnalysisPage::Drilldowns:
      return pgDrilldowns;
    case TAnalysisPage::Storages:
      return pgStorages;
    case TAnalysisPage::Filtered:
      return pgSelection;
    case TAnalysisPage::Last:
      return pgLast;
  }
  return nullptr;
}

// Keeps the caller's task only as the target and edits a fresh copy. Task has to be set again on
// each call, as the previous working copy is replaced. A null task leaves a blank working copy and
// no target to write to.
void TwizSummaries::SetTask(TDrilldownTask* task) {
  target_ = task;
  work_ = MakeRef<TDrilldownTask>();
  if (task) work_->Assign(task);
  Task = work_.get();
}

// Copies style by style, because the custom analysis page rewrites the summaries of the chosen
// style and the caller's styles must not change with it. Null leaves an empty list. BeforeExecute
// passes the list to fmeStyles, so call this earlier than that.
void TwizSummaries::SetStyles(const TStyles* styles) {
  styles_ = MakeRef<TStyles>();
  if (!styles) return;
  for (int32_t i = 0; i < styles->Count(); ++i) {
    TRef<TStyle> copy = MakeRef<TStyle>();
    copy->Assign(styles->GetStyle(i));
    styles_->Add(copy.release());
  }
}

bool TwizSummaries::StartAnalysis() const { return chkAnalysis->isChecked(); }

TStyle* TwizSummaries::ChosenStyle() const { return fmeStyles->GetStyle(); }

std::vector<TStorage*> TwizSummaries::SelectedStorages() const {
  std::vector<TStorage*> storages;
  TStorageSelection& selection = fmeStorages->Selection();
  for (int32_t i = 0; i < selection.Count(); ++i) {
    if (!selection.Entry(i)->Selected()) continue;
    // An entry can be selected without having an open storage. Such an entry is skipped, so three
    // selected entries of which one has no storage give two results.
    if (TStorage* storage = selection.StorageOf(i)) storages.push_back(storage);
  }
  return storages;
}
