/*
 * Runs the wizard that splits a storage into smaller ones by the items of a summary. The
 * constructor builds and links the pages without data, Initialise resets the state and loads
 * pictures, and BeforeExecute then fills the combo boxes from the open storages, the drilldowns
 * and the saved settings. Page handlers check the input and choose the next page, and leaving the
 * summary page starts the split. Finish records the choices for the caller and for the next run.
 * output_edited_ links these steps: it tells whether the output folder is the user's own or
 * follows the chosen storage.
 */
#include "views/splitter/StorageSplitterWizards.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/modules/AliasesModules.h"
#include "app/splits/SplitActions.h"
#include "controls/ComboBoxes.h"
#include "controls/QelImageLists.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/UiServices.h"
#include "controls/BrowseDialogs.h"
#include "foundation/gui/QtColors.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Summaries.h"
#include "views/docks/ProgressFrames.h"
#include "views/import/StorageImages.h"
#include "views/options/DataDrilldowns.h"
#include "views/splitter/SplitterRules.h"

namespace {

constexpr char kSplitterMissingFolderQuestion[] =
    "The selected output folder does not exist. If you continue, the folder will be "
    "created.\r\nDo you want to continue?";

// Makes an inner page owned by its parent. The object name has to be set here, because
// NewSplitterColumn derives the body's name from it, as in "pgStorageBody".
TVorInnerPage* NewSplitterPage(QWidget* parent, const char* name, const char* title,
                               const char* subtitle, int help) {
  auto* page = new TVorInnerPage(parent);
  page->setObjectName(QString::fromLatin1(name));
  page->SetTitle(title);
  page->SetSubtitle(subtitle);
  page->setProperty("HelpContext", help);
  return page;
}

// The area of an inner page below its title, laid out as a column.
QVBoxLayout* NewSplitterColumn(TVorInnerPage* page) {
  auto* body = new QWidget(page);
  body->setObjectName(page->objectName() + QStringLiteral("Body"));
  // The position and size are fixed, so the controls are laid out within 470 by 244 and do not
  // follow a resize of the page.
  body->setGeometry(16, 64, 470, 244);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  return column;
}

QLabel* NewSplitterLabel(QLayout* layout, const char* name, const QString& text) {
  // Created without a parent; the layout gives it to the widget it is installed on, which then
  // owns it.
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

TQelComboBox* NewSplitterCombo(QLayout* layout, QLabel* caption, const char* name) {
  auto* combo = new TQelComboBox();
  combo->setObjectName(QString::fromLatin1(name));
  // text() returns a copy, so removing the "&" for screen readers leaves the caption's shortcut as
  // it is. That shortcut moves the focus to the combo box through setBuddy.
  combo->setAccessibleName(caption->text().remove(QLatin1Char('&')));
  caption->setBuddy(combo);
  layout->addWidget(combo);
  return combo;
}

}  // namespace

// The base constructor must already have made pgFirst, pgLast and pnlPages, which BuildPages uses
// at once.
TwizStorageSplitter::TwizStorageSplitter(QWidget* owner) : TwizTallador(owner) { BuildPages(); }

TwizStorageSplitter::~TwizStorageSplitter() = default;

bool TwizStorageSplitter::CanSplitBy(const std::string& summaries_class_name) {
  // The leading "::" picks the free function; without it the method would call itself without end.
  return ::CanSplitBy(summaries_class_name);
}

// Creates the controls, links the pages and connects the handlers last, when the controls they use
// exist. Nothing here reads storages or settings, as BeforeExecute does that.
void TwizStorageSplitter::BuildPages() {
  pgFirst->setObjectName(QStringLiteral("pgFirst"));
  pgLast->setObjectName(QStringLiteral("pgLast"));
  pgFirst->SetTitle("Welcome to the Storage Splitter Wizard");
  pgFirst->SetText(
      "This wizard will help you split a storage into smaller storages based on specified "
      "criteria.");
  pgFirst->setProperty("HelpContext", 29);

  pgStorage = NewSplitterPage(pnlPages, "pgStorage", "Storage Splitter Configuration",
                              "Select the storage you would like to split, and the folder to "
                              "output the smaller storages to.",
                              27);
  QVBoxLayout* column = NewSplitterColumn(pgStorage);
  lblStorage = NewSplitterLabel(column, "lblStorage", QStringLiteral("Select the storage to be split:"));
  cbStorages = NewSplitterCombo(column, lblStorage, "cbStorages");
  column->addSpacing(12);
  lblOutput = NewSplitterLabel(column, "lblOutput",
                               QStringLiteral("Select the folder to output the new storages to:"));
  auto* row = new QHBoxLayout();
  edtOutput = new QLineEdit();
  edtOutput->setObjectName(QStringLiteral("edtOutput"));
  edtOutput->setAccessibleName(QStringLiteral("Output folder"));
  lblOutput->setBuddy(edtOutput);
  btnBrowse = new QPushButton(QStringLiteral("&Browse..."));
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  row->addWidget(edtOutput, 1);
  row->addWidget(btnBrowse);
  column->addLayout(row);
  column->addStretch();

  pgCriteria = NewSplitterPage(pnlPages, "pgCriteria", "Split Criteria",
                               "Select the criteria to split the storage by", 25);
  column = NewSplitterColumn(pgCriteria);
  lblDrilldown = NewSplitterLabel(column, "lblDrilldown", QStringLiteral("Summary"));
  cbDrilldown = NewSplitterCombo(column, lblDrilldown, "cbDrilldown");
  lblAliases = NewSplitterLabel(column, "lblAliases", QStringLiteral("Aliases"));
  cbAliases = NewSplitterCombo(column, lblAliases, "cbAliases");
  column->addSpacing(12);
  auto* note_title = NewSplitterLabel(column, "lblNoteTitle", QStringLiteral("NOTE:"));
  QFont bold = note_title->font();
  bold.setBold(true);
  note_title->setFont(bold);
  lblNote = NewSplitterLabel(
      column, "lblNote",
      QStringLiteral("Selecting a summary that may generate a lot of results (for example: URLs, "
                     "Resources, Sites, Users) will generate a lot of files. This may cause "
                     "a file manager to slow down when browsing the output folder."));
  column->addStretch();

  pgSummary = NewSplitterPage(pnlPages, "pgSummary", "Summary",
                              "Please review the summary of the actions to be taken", 28);
  column = NewSplitterColumn(pgSummary);
  memSummary = new QPlainTextEdit();
  memSummary->setObjectName(QStringLiteral("memSummary"));
  memSummary->setAccessibleName(QStringLiteral("Summary of the split"));
  memSummary->setReadOnly(true);
  // Tab moves on to the next control instead of being taken as input by the text box.
  memSummary->setTabChangesFocus(true);
  column->addWidget(memSummary, 1);
  lblContinue = NewSplitterLabel(column, "lblContinue",
                                 QStringLiteral("Click Next to continue or Back to change the settings."));

  pgProgress = NewSplitterPage(pnlPages, "pgProgress", "Splitting Storage",
                               "Please wait while the storage is split", 26);
  column = NewSplitterColumn(pgProgress);
  auto* grid = new QGridLayout();
  lblInputStorageCaption = new QLabel(QStringLiteral("Source Storage:"));
  lblInputStorageCaption->setObjectName(QStringLiteral("lblInputStorageCaption"));
  lblInputStorage = new QLabel();
  lblInputStorage->setObjectName(QStringLiteral("lblInputStorage"));
  lblOutputFolderCaption = new QLabel(QStringLiteral("Output Folder:"));
  lblOutputFolderCaption->setObjectName(QStringLiteral("lblOutputFolderCaption"));
  lblOutputFolder = new QLabel();
  lblOutputFolder->setObjectName(QStringLiteral("lblOutputFolder"));
  grid->addWidget(lblInputStorageCaption, 0, 0);
  grid->addWidget(lblInputStorage, 0, 1);
  grid->addWidget(lblOutputFolderCaption, 1, 0);
  grid->addWidget(lblOutputFolder, 1, 1);
  grid->setColumnStretch(1, 1);
  column->addLayout(grid);
  column->addSpacing(12);
  fmeProgress = new TfmeProgress();
  fmeProgress->setObjectName(QStringLiteral("fmeProgress"));
  column->addWidget(fmeProgress);
  auto* stop_row = new QHBoxLayout();
  btnStop = new QPushButton(QStringLiteral("&Stop"));
  btnStop->setObjectName(QStringLiteral("btnStop"));
  stop_row->addStretch();
  stop_row->addWidget(btnStop);
  column->addLayout(stop_row);
  lblComplete = NewSplitterLabel(
      column, "lblComplete",
      QStringLiteral("Storage Split completed successfully. Click Next to continue."));
  // The text announces success, so it must stay hidden until a split has completed.
  lblComplete->setVisible(false);
  column->addStretch();

  pgLast->SetTitle("Completing the Storage Splitter Wizard");
  pgLast->SetText("You have completed the Storage Splitter wizard.");
  pgLast->SetPrompt("To close this wizard, press Finish.");
  pgLast->setProperty("HelpContext", 24);

  // These are the starting links. pgStorageNext clears and sets its own again each time Next is
  // pressed.
  pgFirst->NextPage = pgStorage;
  pgStorage->NextPage = pgCriteria;
  pgCriteria->NextPage = pgSummary;
  pgCriteria->BackPage = pgStorage;
  // The summary's handler runs the split on the progress page, which then
  // leads on only when its own Next is pressed.
  pgSummary->BackPage = pgCriteria;

  pgStorage->OnNext = [this](TVorPage*) { pgStorageNext(); };
  pgSummary->OnEnter = [this](TVorPage*) { pgSummaryEnter(); };
  pgSummary->OnNext = [this](TVorPage*) { pgSummaryNext(); };
  pgProgress->OnNext = [this](TVorPage*) { pgProgressNext(); };
  // After a split there is no way back, and nothing to cancel.
  pgLast->OnRefresh = [this](TVorPage*) {
    if (pgLast->BackPage != pgProgress) return;
    SetBackEnabled(false);
    SetCancelEnabled(false);
  };
  cbStorages->OnChange = [this](QObject*) { cbStoragesChange(); };
  cbDrilldown->OnChange = [this](QObject*) { cbDrilldownChange(); };
  cbAliases->OnChange = [this](QObject*) { cbAliasesChange(); };
  // Qt emits textEdited for typing but not for setText, so btnBrowseClick has to set
  // output_edited_ itself.
  connect(edtOutput, &QLineEdit::textEdited, this, [this] { edtOutputChange(); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
}

// Prepares the state and pictures that the fill methods rely on. It clears output_edited_, so it
// must run before BeforeExecute restores the saved value.
void TwizStorageSplitter::Initialise() {
  TwizTallador::Initialise();
  SetTitle("Storage Splitter Wizard");
  output_edited_ = false;
  const TColor pale = Settings ? static_cast<TColor>(Settings->ColourPale) : clWindow;
  for (TQelComboBox* combo : {cbStorages, cbDrilldown, cbAliases}) combo->Background = pale;
  lblAliases->setVisible(true);
  cbAliases->setVisible(true);
  access_ = MakeRef<TGroupAccess>();
  // Without row images the storage list has no pictures. Each one is drawn into its own pixmap in
  // order, so position i here is the Image number that FillStorages gives its items.
  if (auto rows = MakeStorageRowImages(style())) {
    for (int32_t i = 0; i < rows->Count(); ++i) {
      QPixmap image(rows->Width(), rows->Height());
      // A new QPixmap has undefined content, so it is cleared before painting.
      image.fill(Qt::transparent);
      QPainter painter(&image);
      rows->Draw(painter, 0, 0, i, true);
      storage_images_.push_back(image);
    }
  }
  cbStorages->SetImages(&storage_images_);
  const TdmDrilldowns& pictures = dmDrilldowns();
  // Both the summary and the alias combo box use this list. That lets cbDrilldownChange give an
  // alias the same image number as its summary.
  for (int32_t i = 0; i < TdmDrilldowns::kImageCount; ++i) summary_images_.push_back(pictures.Image(i));
  cbDrilldown->SetImages(&summary_images_);
  cbAliases->SetImages(&summary_images_);
}

void TwizStorageSplitter::Finalise() {
  summary_ = nullptr;
  access_ = nullptr;
  TwizTallador::Finalise();
}

// The text of the current row, or an empty string when no row is current.
std::string TwizStorageSplitter::ShownText(const TQelComboBox& combo) const {
  const int32_t row = combo.currentIndex();
  if (row < 0) return {};
  return ToStdString(combo.itemText(row));
}

// Selects the item with exactly this text. If it is not found, as when a remembered storage is no
// longer open, the first row is taken; an empty combo box gets -1, no selection.
void TwizStorageSplitter::SelectByName(TQelComboBox& combo, const std::string& name) {
  int32_t found = combo.findText(ToQString(name));
  if (found < 0 && combo.count() > 0) found = 0;
  combo.setCurrentIndex(found);
}

// Fills the pages from the open storages and the last run's settings, and throws when no storage
// is open. The folder and output_edited_ are restored before FillStorages, because that ends in
// cbStoragesChange: with the flag set the saved folder stays, otherwise the default for the
// selected storage replaces it.
void TwizStorageSplitter::BeforeExecute() {
  if (!Storages || Storages->Count() == 0) {
    throw EAdvanced("BeforeExecute",
                    "You must have a storage open before you can run the Storage Splitter Wizard.");
  }
  if (Settings) {
    filling_output_ = true;
    edtOutput->setText(ToQString(Settings->SplitFolder));
    filling_output_ = false;
    output_edited_ = Settings->SplitUserFolder;
  }
  FillStorages();
  FillDrilldowns();
  // This must follow FillDrilldowns, which rebuilds the alias list and selects the alias set for
  // the summary; done earlier, the remembered choice would be lost.
  if (Settings) SelectByName(*cbAliases, Settings->LastSplitAliases);
  cbAliasesChange();
  // Task mode ends at the summary: Finish keeps the choices.
  if (TaskMode) pgSummary->OnNext = nullptr;
}

// Needs Storages to be set, which BeforeExecute has checked. Rows must keep the order of Storages,
// since cbStoragesChange and AfterExecute use the row as an index into it. Signals are blocked
// while the list is filled, so cbStoragesChange is called by hand at the end.
void TwizStorageSplitter::FillStorages() {
  const QSignalBlocker blocker(cbStorages);
  cbStorages->ClearItems();
  for (int32_t i = 0; i < Storages->Count(); ++i) {
    TQelComboItem* item = cbStorages->AddItem(Storages->DisplayName(Storages->GetStorage(i)->Path()));
    item->Image = Storages->GetStorage(i)->Locked() ? 1 : 0;
  }
  cbStorages->SetSelected(0);
  cbStorages->UpdateItems();
  if (Settings) SelectByName(*cbStorages, Settings->LastStorageSplit);
  cbStoragesChange();
}

// Lists the drilldowns that a storage can be split by. Some are left out, so a row here is not an
// index into Drilldowns and the choice is carried by name.
void TwizStorageSplitter::FillDrilldowns() {
  const QSignalBlocker blocker(cbDrilldown);
  cbDrilldown->ClearItems();
  if (Drilldowns) {
    for (int32_t i = 0; i < Drilldowns->Count(); ++i) {
      const TDrilldown* drilldown = Drilldowns->GetDrilldown(i);
      const TSummariesClass kind = drilldown->SummaryClass();
      // A drilldown without a summary class is skipped before its name is read.
      if (!kind || !CanSplitBy(kind->info.name)) continue;
      cbDrilldown->AddItem(drilldown->GetName())->Image = drilldown->ImageIndex();
    }
  }
  cbDrilldown->SetSelected(0);
  cbDrilldown->UpdateItems();
  if (Settings) SelectByName(*cbDrilldown, Settings->LastSplitCriteria);
  cbDrilldownChange();
}

// Marks the chosen row and offers that storage's default folder, unless the user has picked a
// folder of their own.
void TwizStorageSplitter::cbStoragesChange() {
  const int32_t row = cbStorages->currentIndex();
  cbStorages->SetSelected(row);
  if (output_edited_ || row < 0 || !Storages || row >= Storages->Count()) return;
  filling_output_ = true;
  edtOutput->setText(ToQString(SplitDefaultFolder(
      StoragesFolder, Storages->DisplayName(Storages->GetStorage(row)->Path()))));
  filling_output_ = false;
}

// Once the user has typed, the folder no longer follows the storage. Typing the default back in
// does not clear the flag.
void TwizStorageSplitter::edtOutputChange() {
  if (!filling_output_) output_edited_ = true;
}

void TwizStorageSplitter::btnBrowseClick() {
  TQelBrowseDialog browser(this);
  browser.Folder = ToStdString(edtOutput->text());
  // The whole file system, as the desktop is the root of every folder.
  browser.Options = {TBrowseOption::NewUI};
  // The wizard takes no input while the dialog is open. It is enabled again before the result is
  // tested, or cancelling would leave it disabled.
  setEnabled(false);
  const bool chosen = browser.Execute();
  setEnabled(true);
  if (!chosen) return;
  edtOutput->setText(ToQString(browser.Folder));
  output_edited_ = true;
}

// Rebuilds the alias list for the chosen summary. "(no aliases)" comes first, followed by the
// catalogue's group aliases whose drilldowns include the summary.
void TwizStorageSplitter::cbDrilldownChange() {
  const std::string summary = ShownText(*cbDrilldown);
  cbDrilldown->SetSelected(cbDrilldown->currentIndex());
  int32_t image = -1;
  if (cbDrilldown->currentIndex() >= 0) {
    // The combo box counts visible rows, so the current row is turned into an item number before
    // the item is looked up. When there is none the image stays -1.
    if (TQelComboItem* item = cbDrilldown->Items()->Item(
            cbDrilldown->Items()->ItemOfVisible(cbDrilldown->currentIndex()))) {
      image = item->Image;
    }
  }
  const QSignalBlocker blocker(cbAliases);
  cbAliases->ClearItems();
  cbAliases->AddItem(std::string(kSplitNoAliasesItem))->Image = image;
  if (Catalogue) {
    for (int32_t i = 0; i < Catalogue->Count(); ++i) {
      // The catalogue may hold other kinds of aliases; the cast gives null for those and they are
      // passed over.
      auto* group = AdvCast<TGroupAliases>(Catalogue->GetAliases(i));
      if (group && group->Drilldowns().Exists(summary)) {
        cbAliases->AddItem(group->Name())->Image = image;
      }
    }
  }
  cbAliases->SetSelected(0);
  cbAliases->UpdateItems();
  // Preselects the alias set for this summary. If it is not in the list, SelectByName falls back
  // to row 0, "(no aliases)". Signals are still blocked here, hence the direct call to
  // cbAliasesChange.
  SelectByName(*cbAliases, TAliasesModule::CatalogueForSummary(summary));
  cbAliasesChange();
}

void TwizStorageSplitter::cbAliasesChange() { cbAliases->SetSelected(cbAliases->currentIndex()); }

// Clears the link first, so each early return leaves the page without a next one. It is set again
// only when the input passes.
void TwizStorageSplitter::pgStorageNext() {
  pgStorage->NextPage = nullptr;
  if (cbStorages->currentIndex() < 0) {
    ShowInformation("You must select a storage to split", 0);
    return;
  }
  const std::string folder = ToStdString(edtOutput->text());
  if (folder.empty()) {
    ShowInformation("You must select a valid output folder", 0);
    return;
  }
  // The tests run in this order so that the question appears only for a folder that is missing and
  // was chosen by the user. A missing default folder is accepted without asking.
  if (FolderExists(folder) || !output_edited_ ||
      UiServices().MessageBox(kSplitterMissingFolderQuestion, TMsgDlgType::Confirmation,
                              {TMsgDlgBtn::Yes, TMsgDlgBtn::No}, 0) == TModalResult::Yes) {
    pgStorage->NextPage = pgCriteria;
  }
}

// Written anew on each entry, so changes made after going Back are shown.
void TwizStorageSplitter::pgSummaryEnter() {
  memSummary->setPlainText(ToQString(SplitSummaryText(ShownText(*cbStorages),
                                                      ToStdString(edtOutput->text()),
                                                      ShownText(*cbDrilldown), ShownText(*cbAliases))));
}

// BeforeExecute removes this handler in task mode, so there Next never starts a split.
void TwizStorageSplitter::pgSummaryNext() {
  PrepareCriteria();
  RunSplit();
}

void TwizStorageSplitter::pgProgressNext() { pgProgress->NextPage = pgLast; }

// The base class decides which buttons are shown, so it goes first. isVisibleTo gives the button's
// state relative to the wizard even before the wizard itself is on screen, when isVisible would be
// false.
void TwizStorageSplitter::UpdateButtons() {
  TwizTallador::UpdateButtons();
  QPushButton* enter = btnNext->isVisibleTo(this) ? btnNext : btnFinish;
  enter->setDefault(true);
}

// AfterExecute still reads the combo boxes and the folder box, so the base Finish must leave their
// contents in place.
void TwizStorageSplitter::Finish() {
  TwizTallador::Finish();
  AfterExecute();
}

// Records the choices in choice_ first, so they are there even without settings. The storage is
// kept by path in choice_ but by shown name in the settings, because SelectByName looks for shown
// text.
void TwizStorageSplitter::AfterExecute() {
  const std::string alias = ShownText(*cbAliases);
  choice_.storage = cbStorages->currentIndex() >= 0 && Storages &&
                            cbStorages->currentIndex() < Storages->Count()
                        ? Storages->GetStorage(cbStorages->currentIndex())->Path()
                        : std::string();
  choice_.summary = ShownText(*cbDrilldown);
  // choice_ gets an empty alias for "(no aliases)", while the settings keep the shown text so that
  // the next run can select the same row.
  choice_.alias = alias == kSplitNoAliasesItem ? std::string() : alias;
  choice_.folder = ToStdString(edtOutput->text());
  if (!Settings) return;
  Settings->SplitFolder = choice_.folder;
  // Saved with the folder, as BeforeExecute needs it to tell a user's folder from a default one.
  Settings->SplitUserFolder = output_edited_;
  Settings->LastStorageSplit = ShownText(*cbStorages);
  Settings->LastSplitCriteria = choice_.summary;
  Settings->LastSplitAliases = alias;
}
