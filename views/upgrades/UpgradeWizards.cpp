/*
 * Builds the wizard's pages once and then steers the user through them by setting each page's
 * NextPage when Next is pressed. The search fills action_, the chosen installation is kept in
 * chosen_, and the check boxes are read afresh through Choice whenever they matter. The file pages
 * and the summary work on the file lists inside chosen_, so those lists must be collected when the
 * settings page is left. Pressing Next on the summary starts the run, whose outcome per kind is
 * kept in marks_.
 */
#include "views/upgrades/UpgradeWizards.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/docks/ProgressFrames.h"
#include "views/upgrades/UpgradeWizardSelectFiles.h"

namespace {

// This table and the two below are indexed by TUpgradeKind, so their order must follow the enum.
constexpr const char* kUpgradeFilePageNames[kUpgradeKindCount] = {
    "pgProfiles", "pgAliases", "pgTemplates", "pgTasks", "pgStorage"};
constexpr const char* kUpgradeFileFrameNames[kUpgradeKindCount] = {
    "fmeProfiles", "fmeAliases", "fmeTemplates", "fmeTasks", "fmeStorage"};
constexpr const char* kUpgradeFileListNames[kUpgradeKindCount] = {
    "Profiles files", "Aliases files", "Templates files", "Tasks files", "Storages and data files"};

TVorInnerPage* NewUpgradePage(QWidget* parent, const char* name, const char* title,
                              const char* subtitle) {
  auto* page = new TVorInnerPage(parent);
  page->setObjectName(QString::fromLatin1(name));
  page->SetTitle(title);
  page->SetSubtitle(subtitle);
  return page;
}

// The area of an inner page below its title, laid out as a column.
QVBoxLayout* NewUpgradeColumn(TVorInnerPage* page) {
  auto* body = new QWidget(page);
  body->setObjectName(page->objectName() + QStringLiteral("Body"));
  // A fixed rectangle, from x 16 to 486 and y 64 to 308. The layout divides only this space, so
  // widgets added to a page have to fit into it.
  body->setGeometry(16, 64, 470, 244);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  return column;
}

QLabel* NewUpgradeLabel(QLayout* layout, const char* name, const char* text) {
  // Created without a parent: adding it to a layout that is already installed on a widget hands it
  // to that widget, which then deletes it. The check boxes made below work the same way.
  auto* label = new QLabel(QString::fromUtf8(text));
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

QCheckBox* NewUpgradeCheck(QLayout* layout, const char* name, const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text));
  box->setObjectName(QString::fromLatin1(name));
  layout->addWidget(box);
  return box;
}

}  // namespace

TwizUpgrade::TwizUpgrade(QWidget* owner)
    : TwizTallador(owner), action_(MakeRef<TUpgradeWizardAction>()) {
  BuildPages();
}

TwizUpgrade::~TwizUpgrade() = default;

// The pages are created first and their handlers attached afterwards, because the wiring uses the
// page pointers that the Build methods set. Apart from the first page, the way forward is not
// fixed here but chosen in the OnNext handlers.
void TwizUpgrade::BuildPages() {
  pgFirst->setObjectName(QStringLiteral("pgFirst"));
  pgLast->setObjectName(QStringLiteral("pgLast"));
  pgFirst->SetTitle("Welcome to the Upgrade Wizard");
  pgFirst->SetText(
      "This wizard will allow you to upgrade your data from previous versions of Vorlex Tallador "
      "to the current version.");

  pgInstalled = NewUpgradePage(pnlPages, "pgInstalled", "Previous Version", kUpgradeInstalledText);
  QVBoxLayout* column = NewUpgradeColumn(pgInstalled);
  lblInstalled = NewUpgradeLabel(column, "lblInstalled", kUpgradeChooseInstalled);
  lbInstalled = new QListWidget();
  lbInstalled->setObjectName(QStringLiteral("lbInstalled"));
  lbInstalled->setAccessibleName(QStringLiteral("Installed versions"));
  lblInstalled->setBuddy(lbInstalled);
  column->addWidget(lbInstalled, 1);

  BuildSettingsPage();
  BuildFilePages();

  pgSummary = NewUpgradePage(pnlPages, "pgSummary", "Summary",
                             "Please review the summary of steps to be taken to perform the "
                             "upgrade on your previous data and configuration.");
  column = NewUpgradeColumn(pgSummary);
  memSummary = new QPlainTextEdit();
  memSummary->setObjectName(QStringLiteral("memSummary"));
  memSummary->setAccessibleName(QStringLiteral("Summary of the upgrade"));
  memSummary->setReadOnly(true);
  memSummary->setTabChangesFocus(true);
  column->addWidget(memSummary, 1);
  lblSummaryNext = NewUpgradeLabel(column, "lblSummaryNext",
                                   "Once you are satisfied with these steps, click next to begin "
                                   "the upgrade.");

  BuildProcessPage();

  pgLast->SetTitle("Completing the Upgrade Wizard");
  pgLast->SetText("You have completed the Upgrade Wizard.");
  pgLast->SetPrompt("To close this wizard, press Finish.");

  pgFirst->NextPage = pgInstalled;
  pgInstalled->OnEnter = [this](TVorPage*) { pgInstalledEnter(); };
  pgInstalled->OnNext = [this](TVorPage*) { pgInstalledNext(); };
  pgSettings->OnNext = [this](TVorPage*) { pgSettingsNext(); };
  for (int i = 0; i < kUpgradeKindCount; ++i) {
    const auto kind = static_cast<TUpgradeKind>(i);
    // The kind is captured by value, so each page keeps its own after the loop has moved on.
    pgFiles[i]->OnEnter = [this, kind](TVorPage*) { pgFilesEnter(kind); };
    pgFiles[i]->OnLeave = [this, kind](TVorPage*) { pgFilesLeave(kind); };
    pgFiles[i]->OnNext = [this, kind](TVorPage*) { pgFilesNext(kind); };
  }
  pgSummary->OnEnter = [this](TVorPage*) { pgSummaryEnter(); };
  pgSummary->OnNext = [this](TVorPage*) { pgSummaryNext(); };
  // The run's page leads on only once the run is over.
  pgProcess->OnNext = [this](TVorPage*) { pgProcess->NextPage = pgLast; };
  // After the run there is no way back, and nothing to cancel.
  pgLast->OnRefresh = [this](TVorPage*) {
    // Only a last page reached from the run is locked; reached in another way, its buttons stay as
    // they are.
    if (pgLast->BackPage != pgProcess) return;
    SetBackEnabled(false);
    SetCancelEnabled(false);
  };
  connect(btnStop, &QPushButton::clicked, this,
          [this] { GuardQtCall("TwizUpgrade.btnStopClick", [this] { btnStopClick(); }); });
}

// All the boxes start unticked, so the user has to tick at least one kind before pgSettingsNext
// lets the wizard go on. chkSpecify is not a kind: it only decides whether the file pages are
// visited.
void TwizUpgrade::BuildSettingsPage() {
  pgSettings = NewUpgradePage(pnlPages, "pgSettings", "Settings migration",
                              "Please choose the settings you want to upgrade");
  QVBoxLayout* column = NewUpgradeColumn(pgSettings);
  auto* grid = new QGridLayout();
  chkProfile = new QCheckBox(QStringLiteral("&Profiles"));
  chkAliases2 = new QCheckBox(QStringLiteral("&Aliases"));
  chkTemp = new QCheckBox(QStringLiteral("Te&mplates"));
  chkTasks = new QCheckBox(QStringLiteral("&Tasks"));
  chkProfile->setObjectName(QStringLiteral("chkProfile"));
  chkAliases2->setObjectName(QStringLiteral("chkAliases2"));
  chkTemp->setObjectName(QStringLiteral("chkTemp"));
  chkTasks->setObjectName(QStringLiteral("chkTasks"));
  grid->addWidget(chkProfile, 0, 0);
  grid->addWidget(chkAliases2, 0, 1);
  grid->addWidget(chkTemp, 0, 2);
  grid->addWidget(chkTasks, 0, 3);
  column->addLayout(grid);
  lblTasksNote = NewUpgradeLabel(column, "lblTasksNote",
                                 "Tasks may depend on other files. It is recommended you upgrade "
                                 "these as well. You will need to reassign these files to your "
                                 "Task actions.");
  lblStorageNote = NewUpgradeLabel(column, "lblStorageNote",
                                   "Do you wish to upgrade your old Storages or datafiles?");
  chkStorage = NewUpgradeCheck(column, "chkStorage", "&Storages / Datafiles");
  lblSpecifyNote = NewUpgradeLabel(column, "lblSpecifyNote",
                                   "Do you want to specify the files to upgrade?\nIf not, all "
                                   "files in the folders will be upgraded.");
  chkSpecify = NewUpgradeCheck(column, "chkSpecify", "&I wish to specify what files to upgrade.");
  column->addStretch();
}

void TwizUpgrade::BuildFilePages() {
  // A page is built for every kind, whatever will be chosen later; PageAfter decides which of them
  // the user gets to see.
  for (int i = 0; i < kUpgradeKindCount; ++i) {
    const auto kind = static_cast<TUpgradeKind>(i);
    pgFiles[i] = NewUpgradePage(pnlPages, kUpgradeFilePageNames[i], UpgradeKindPageTitle(kind),
                                "Select the files you wish to upgrade.");
    QVBoxLayout* column = NewUpgradeColumn(pgFiles[i]);
    fmeFiles[i] =
        new TfmeSelectFiles(nullptr, kUpgradeFileListNames[i], kind == TUpgradeKind::Storages);
    fmeFiles[i]->setObjectName(QString::fromLatin1(kUpgradeFileFrameNames[i]));
    column->addWidget(fmeFiles[i], 1);
  }
}

void TwizUpgrade::BuildProcessPage() {
  pgProcess = NewUpgradePage(pnlPages, "pgProcess", "Upgrading",
                             "Please wait while the upgrade wizard upgrades the following items");
  QVBoxLayout* column = NewUpgradeColumn(pgProcess);
  auto* grid = new QGridLayout();
  // Keeps the mark column open while its labels are empty, so the captions do not shift when a
  // mark appears.
  grid->setColumnMinimumWidth(0, 24);
  for (int i = 0; i < kUpgradeKindCount; ++i) {
    lblMarks[i] = new QLabel();
    lblMarks[i]->setObjectName(QStringLiteral("lblMark%1").arg(i));
    lblMarks[i]->setAlignment(Qt::AlignCenter);
    lblRows[i] =
        new QLabel(QString::fromLatin1(UpgradeKindRowCaption(static_cast<TUpgradeKind>(i))));
    lblRows[i]->setObjectName(QStringLiteral("lblRow%1").arg(i));
    grid->addWidget(lblMarks[i], i, 0);
    grid->addWidget(lblRows[i], i, 1);
  }
  grid->setColumnStretch(1, 1);
  column->addLayout(grid);
  lblCurrentStorage = new QLabel();
  lblCurrentStorage->setObjectName(QStringLiteral("lblCurrentStorage"));
  // The texts for this label arrive as HTML, with the file name already escaped by the run.
  lblCurrentStorage->setTextFormat(Qt::RichText);
  lblCurrentStorage->setWordWrap(true);
  column->addWidget(lblCurrentStorage);
  fmeStorageProgress = new TfmeProgress();
  fmeStorageProgress->setObjectName(QStringLiteral("fmeStorageProgress"));
  column->addWidget(fmeStorageProgress);
  auto* stop_row = new QHBoxLayout();
  btnStop = new QPushButton(QStringLiteral("&Stop"));
  btnStop->setObjectName(QStringLiteral("btnStop"));
  stop_row->addStretch();
  stop_row->addWidget(btnStop);
  column->addLayout(stop_row);
  lblCompleted = NewUpgradeLabel(column, "lblCompleted",
                                 "Upgrade completed. Click Finish to close the wizard.");
  column->addStretch();
  // Has to come last, since it touches the marks, the progress frame, the button and the labels
  // created above.
  ResetProcessPage();
}

void TwizUpgrade::ResetProcessPage() {
  marks_.fill(0);
  for (QLabel* mark : lblMarks) {
    mark->clear();
    // The accessible name is cleared along with the mark, so that a screen reader does not
    // announce an old outcome.
    mark->setAccessibleName(QString());
  }
  MovePointer(0);
  lblCurrentStorage->clear();
  lblCurrentStorage->setVisible(false);
  fmeStorageProgress->setVisible(false);
  btnStop->setVisible(false);
  lblCompleted->setVisible(false);
}

void TwizUpgrade::Initialise() {
  TwizTallador::Initialise();
  SetTitle("Upgrade Wizard");
}

// Places is filled in by the caller after construction, so the maker cannot be taken over in the
// constructor.
void TwizUpgrade::BeforeExecute() { action_->Maker = Places.maker; }

TUpgradeChoice TwizUpgrade::Choice() const {
  TUpgradeChoice choice;
  // Listed in TUpgradeKind order, which differs from the order of the members in the class:
  // chkTasks sets checked[3] and chkStorage sets checked[4].
  const std::array<QCheckBox*, kUpgradeKindCount> boxes{chkProfile, chkAliases2, chkTemp, chkTasks,
                                                        chkStorage};
  for (int i = 0; i < kUpgradeKindCount; ++i) choice.checked[i] = boxes[i]->isChecked();
  choice.specify = chkSpecify->isChecked();
  return choice;
}

void TwizUpgrade::UpdateButtons() {
  TwizTallador::UpdateButtons();
  // isVisibleTo asks whether the button would show if the wizard did, so the answer is also right
  // before the wizard is on screen, when isVisible would be false.
  QPushButton* enter = btnNext->isVisibleTo(this) ? btnNext : btnFinish;
  enter->setDefault(true);
}

// The search is repeated each time the page is entered, and the list is rebuilt without a
// selection. Rows are added in the order of Installed(), because pgInstalledNext uses the row
// number as an index into it.
void TwizUpgrade::pgInstalledEnter() {
  lbInstalled->clear();
  SetBusy(true);
  // Ends the busy state on every way out, including an exception from the search.
  struct TEndUpgradeSearch {
    TwizUpgrade* wizard;
    ~TEndUpgradeSearch() { wizard->SetBusy(false); }
  } end{this};
  action_->Maker = Places.maker;
  action_->FindInstallations(Places.program_folder, Places.settings_folder);
  const TInstalledList& installed = action_->Installed();
  for (int32_t i = 0; i < installed.Count(); ++i) {
    lbInstalled->addItem(ToQString(installed.GetInstallation(i)->Name));
  }
  const bool none = installed.Count() == 0;
  lblInstalled->setText(QString::fromLatin1(none ? kUpgradeNoneFound : kUpgradeChooseInstalled));
  lbInstalled->setEnabled(!none);
  pgInstalled->SetSubtitle(none ? "Earlier versions of Tallador were looked for:"
                                : kUpgradeInstalledText);
}

void TwizUpgrade::pgInstalledNext() {
  // Cleared first, so that a page set by an earlier Next does not survive when the checks below
  // fail.
  pgInstalled->NextPage = nullptr;
  const int row = lbInstalled->currentRow();
  // The order of the tests matters: currentItem() is null when there is no current row, so the row
  // is checked before the item is used. A list item can be current without being selected, and
  // that does not count as a choice.
  if (row < 0 || row >= action_->Installed().Count() || !lbInstalled->currentItem()->isSelected()) {
    ShowInformation(action_->Installed().Count() == 0 ? kUpgradeNoneFound : kUpgradeSelectVersion,
                    0);
    return;
  }
  // Kept for the later pages, all of which read the installation from chosen_ rather than from the
  // list widget.
  chosen_ = TRef<TInstallation>::Linked(action_->Installed().GetInstallation(row));
  pgInstalled->NextPage = pgSettings;
}

void TwizUpgrade::pgSettingsNext() {
  pgSettings->NextPage = nullptr;
  if (!chosen_) return;
  const TUpgradeChoice choice = Choice();
  if (!choice.AnyChecked()) {
    ShowInformation(kUpgradeSelectKind, 0);
    return;
  }
  // Must run before the next page is entered, because the file pages and the summary read the
  // lists it fills in. Without chkSpecify the wizard goes straight to the summary, so this is the
  // only step that prepares the files.
  CollectUpgradeCandidates(*chosen_, choice, Places.search);
  pgSettings->NextPage = PageAfter(std::nullopt);
}

// Passing no kind asks for the first checked one. With Aliases and Storages checked and chkSpecify
// ticked, the path is pgFiles[1], then pgFiles[4], then the summary. Without chkSpecify it is the
// summary at once.
TVorPage* TwizUpgrade::PageAfter(std::optional<TUpgradeKind> kind) {
  const TUpgradeChoice choice = Choice();
  if (!choice.specify) return pgSummary;
  const std::optional<TUpgradeKind> next = NextCheckedKind(choice, kind);
  return next ? pgFiles[static_cast<std::size_t>(*next)] : pgSummary;
}

// The frame edits a copy, so ticks changed on the page reach the installation only through
// pgFilesLeave. pgFilesNext just picks the page to follow and saves nothing.
void TwizUpgrade::pgFilesEnter(TUpgradeKind kind) {
  if (chosen_) fmeFiles[static_cast<std::size_t>(kind)]->LoadFrom(chosen_->Files(kind));
}

void TwizUpgrade::pgFilesLeave(TUpgradeKind kind) {
  if (chosen_) fmeFiles[static_cast<std::size_t>(kind)]->SaveTo(chosen_->Files(kind));
}

void TwizUpgrade::pgFilesNext(TUpgradeKind kind) {
  pgFiles[static_cast<std::size_t>(kind)]->NextPage = PageAfter(kind);
}

void TwizUpgrade::pgSummaryEnter() {
  // Written anew on each entry, so changes made after going back show up in the text. With no
  // installation chosen it is empty.
  memSummary->setPlainText(chosen_ ? ToQString(UpgradeSummaryText(*chosen_, Choice())) : QString());
}

// Unlike the Next handlers above, this one sets no NextPage itself but hands over to RunUpgrade,
// so the button press lasts as long as that call.
void TwizUpgrade::pgSummaryNext() { RunUpgrade(); }

bool TwizUpgrade::RowSucceeded(TUpgradeKind kind) const {
  return marks_[static_cast<std::size_t>(kind)] == 1;
}
