/*
 * Lets the user pick an open storage from a list, reopen the last one, or name a file to create or
 * open. TfmeChooseStorage owns the chooser that holds the choice, and TfmeChooseStorages only
 * draws that chooser's rows. User actions change the chooser first and then call ShowChoice, which
 * copies its state back into the widgets and ends by raising OnChange through UpdateControls. The
 * flag showing_ stops those widget updates from being taken for new input. Settings must reach the
 * chooser before LoadStorages is of use.
 */
#include "views/import/ChooseStorageFrames.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "controls/CheckBoxes.h"
#include "controls/Help.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/Paths.h"
#include "views/import/ImportFileDialogs.h"
#include "views/import/StorageImages.h"

namespace {

constexpr char kStorageFileFilter[] = "Storages (*.Storage)|*.Storage|Any File (*.*)|*";
constexpr TColor kChooserOddRowColour = 0xFFF0F0;  // RGB 240, 240, 255
constexpr int32_t kChooserLoaderWidth = 180;

}  // namespace

TfmeChooseStorages::TfmeChooseStorages(QWidget* parent)
    : TfmeTallador(parent),
      vewStorages(new TQelView(this)),
      images_(MakeStorageRowImages(style())),
      states_(MakeStorageRadioImages(style())) {
  setObjectName(QStringLiteral("fmeStorages"));
  vewStorages->setObjectName(QStringLiteral("vewStorages"));
  vewStorages->setAccessibleName(QStringLiteral("Open storages"));
  vewStorages->setFocusPolicy(Qt::StrongFocus);
  vewStorages->SetImages(images_.get());
  vewStorages->SetStates(states_.get());
  vewStorages->Columns()->Footer = false;
  vewStorages->Columns()->AddColumn()->Header = "Name";
  vewStorages->Columns()->AddColumn()->Header = "Loader";
  // The view holds no row texts of its own here; it asks for each row's data through this handler.
  vewStorages->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewStoragesData(row, item); };
  vewStorages->OnResize = [this](TQelView*) { UpdateLayout(); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewStorages);
}

// The image lists are members and die before the base class deletes the child view, so the view
// must let go of them first.
TfmeChooseStorages::~TfmeChooseStorages() {
  vewStorages->SetImages(nullptr);
  vewStorages->SetStates(nullptr);
}

// Without a chooser, or for a row beyond its present count, the item is left untouched. Captions
// must be added in column order, the name before the loader. Rows 1, 3 and so on get the tinted
// background.
void TfmeChooseStorages::vewStoragesData(int32_t row, TQelItem& item) {
  if (!chooser_ || row < 0 || row >= chooser_->RowCount()) return;
  item.Image = chooser_->RowImage(row);
  item.State = chooser_->RowState(row);
  item.Color = row % 2 ? kChooserOddRowColour : clWindow;
  item.Captions()->Add(chooser_->RowName(row));
  item.Captions()->Add(chooser_->RowLoader(row));
}

void TfmeChooseStorages::UpdateControls() {
  TfmeTallador::UpdateControls();
  vewStorages->SetItemCount(chooser_ ? chooser_->RowCount() : 0);
  UpdateLayout();
  // Repaints even when the count is unchanged, since the ticked row or the names may differ.
  vewStorages->viewport()->update();
}

// The loader column takes 180 but at most half the view, and the name column gets the rest, never
// below 40. With images 16 wide, a viewport of 600 gives 180 and 600 - 180 - 48 - 12 = 360; one of
// 200 gives 100 and 40.
void TfmeChooseStorages::UpdateLayout() {
  TQelColumns& columns = *vewStorages->Columns();
  const int32_t loader = std::min(kChooserLoaderWidth, vewStorages->viewport()->width() / 2);
  columns.GetColumn(1)->Width = loader;
  // Image and state image stand before the first column.
  columns.GetColumn(0)->Width =
      std::max(40, vewStorages->viewport()->width() - loader - 3 * images_->Width() - 12);
  vewStorages->UpdateScrollBars();
}

void TfmeChooseStorages::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  UpdateLayout();
}

void TfmeChooseStorages::FocusChosen() {
  // The choice may be no list row at all, as with the two radio buttons, so it is checked before
  // it becomes the current item.
  if (chooser_ && vewStorages->ValidRow(chooser_->Chosen())) vewStorages->SetItemIndex(chooser_->Chosen());
}

// Usability is read before Choose runs, and Choose is called either way; the result tells the
// caller whether the row was usable beforehand. False without a chooser.
bool TfmeChooseStorages::Select(int32_t index) {
  if (!chooser_) return false;
  const bool usable = chooser_->IsUsableRow(index);
  chooser_->Choose(index);
  return usable;
}

std::string TfmeChooseStorages::GetChosenName() const {
  return chooser_ ? chooser_->ChosenName() : std::string();
}

// Builds the widgets, hands the list its chooser and connects the events. The chooser has no
// settings yet at this point; they arrive in Initialise or through SetSettings.
TfmeChooseStorage::TfmeChooseStorage(QWidget* parent)
    : TfmeTallador(parent),
      pnlStoragesHelp(new TVorHelp(this)),
      fmeStorages(new TfmeChooseStorages(this)),
      lblLastStorage(new QLabel(QStringLiteral("(none)"), this)),
      rbNamed(new TQelRadioButton(this)),
      rbLast(new TQelRadioButton(this)),
      edtLocation(new QLineEdit(this)),
      btnBrowse(new QPushButton(QStringLiteral("Browse"), this)) {
  setObjectName(QStringLiteral("fmeChooseStorage"));
  pnlStoragesHelp->setObjectName(QStringLiteral("pnlStoragesHelp"));
  pnlStoragesHelp->setAccessibleName(QStringLiteral("Storage help"));
  lblLastStorage->setObjectName(QStringLiteral("lblLastStorage"));
  rbNamed->setObjectName(QStringLiteral("rbNamed"));
  rbNamed->setText(QStringLiteral("Create a new storage for your log files"));
  rbLast->setObjectName(QStringLiteral("rbLast"));
  rbLast->setText(QStringLiteral("Open most recently used storage"));
  // The list is the choice while neither radio is ticked.
  rbNamed->setAutoExclusive(false);
  rbLast->setAutoExclusive(false);
  edtLocation->setObjectName(QStringLiteral("edtLocation"));
  edtLocation->setAccessibleName(QStringLiteral("Storage location"));
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  fmeStorages->SetChooser(&chooser_);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fmeStorages, 0, 0, 1, 3);
  // The help stands in the list's place while no storage is open.
  layout->addWidget(pnlStoragesHelp, 0, 0, 1, 3);
  layout->addWidget(rbLast, 1, 0);
  layout->addWidget(lblLastStorage, 1, 1, 1, 2);
  layout->addWidget(rbNamed, 2, 0, 1, 3);
  layout->addWidget(edtLocation, 3, 0, 1, 2);
  layout->addWidget(btnBrowse, 3, 2);
  layout->setRowStretch(0, 1);
  layout->setColumnStretch(1, 1);
  setTabOrder(fmeStorages->vewStorages, rbLast);
  setTabOrder(rbLast, rbNamed);
  setTabOrder(rbNamed, edtLocation);
  setTabOrder(edtLocation, btnBrowse);

  rbNamed->OnClick = [this](QObject*) { btnNewClick(); };
  rbLast->OnClick = [this](QObject*) { btnLastClick(); };
  connect(btnBrowse, &QPushButton::clicked, this,
          [this] { GuardQtCall("TfmeChooseStorage.btnBrowseClick", [this] { btnBrowseClick(); }); });
  connect(edtLocation, &QLineEdit::textChanged, this, [this] {
    GuardQtCall("TfmeChooseStorage.edtLocationChange", [this] { edtLocationChange(); });
  });
  TQelView* list = fmeStorages->vewStorages;
  // Selecting a row and clicking its image or its state picture all mean the same choice. A double
  // click brings no row, so the current item is used, and the handler drops a negative index.
  const auto choose_row = [this](TQelView*, int32_t row) { fmeStoragesvewStoragesSelect(row); };
  list->SetOnSelect(choose_row);
  list->OnImageClick = choose_row;
  list->OnStateClick = choose_row;
  list->OnDblClick = [this](TQelView* sender) { fmeStoragesvewStoragesSelect(sender->ItemIndex()); };
}

TfmeChooseStorage::~TfmeChooseStorage() = default;

// Without an application object the chooser keeps whatever SetSettings gave it, and no help topic
// is shown.
void TfmeChooseStorage::Initialise() {
  TfmeTallador::Initialise();
  fmeStorages->RunInitialise();
  if (TTallador* application = TalladorApplication()) {
    SetSettings(&application->Settings());
    help_ = application->Help();
  }
}

// A null pointer leaves the chooser's folder and last storage as they were.
void TfmeChooseStorage::SetSettings(TSettings* settings) {
  if (!settings) return;
  chooser_.SetStoragesFolder(settings->Paths().GetMatch("Storages"));
  chooser_.SetLastStorage(settings->LastStorage);
}

// The radio's enabled state is taken from the chooser after loading, so this overrides an earlier
// SetLastEnabled.
void TfmeChooseStorage::LoadStorages() {
  chooser_.LoadStorages();
  rbLast->setEnabled(chooser_.LastEnabled());
  ShowChoice();
}

void TfmeChooseStorage::Choose(int32_t index) {
  chooser_.Choose(index);
  ShowChoice();
}

bool TfmeChooseStorage::IsNewChosen() const { return chooser_.NamedTicked(); }

void TfmeChooseStorage::SetNewChosen(bool chosen) {
  chooser_.SetNamedTicked(chosen);
  ShowChoice();
}

// Touches the widgets only; a choice already ticked in the chooser stays ticked.
void TfmeChooseStorage::SetNewEnabled(bool enabled) {
  rbNamed->setEnabled(enabled);
  edtLocation->setEnabled(enabled);
  btnBrowse->setEnabled(enabled);
}

void TfmeChooseStorage::SetLastEnabled(bool enabled) { rbLast->setEnabled(enabled); }

// The mode decides the radio's caption here and, later, whether Browse shows an open or a save
// dialog.
void TfmeChooseStorage::SetOpenExisting(bool mode) {
  chooser_.OpenExisting = mode;
  rbNamed->setText(ToQString(chooser_.NamedCaption()));
}

void TfmeChooseStorage::SetStorage(const std::string& path) {
  chooser_.SetStorage(path);
  ShowChoice();
}

// The single way from the chooser to the widgets. While it runs, showing_ makes nested calls and
// the list and edit handlers return at once, so filling the widgets can't alter the choice being
// shown.
void TfmeChooseStorage::ShowChoice() {
  if (showing_) return;
  showing_ = true;
  {
    // Without the blocker, setText would emit textChanged and so call the handler meant for
    // typing. The text is replaced only when it differs, because setText moves the cursor to the
    // end, which would disturb a user typing in the middle.
    const QSignalBlocker quiet_location(edtLocation);
    if (edtLocation->text() != ToQString(chooser_.Location())) {
      edtLocation->setText(ToQString(chooser_.Location()));
    }
  }
  rbNamed->setChecked(chooser_.NamedTicked());
  rbLast->setChecked(chooser_.LastTicked());
  chooser_.ChoiceKind();
  fmeStorages->UpdateControls();
  fmeStorages->FocusChosen();
  // Cleared before UpdateControls, so an OnChange handler that changes the choice gets a
  // ShowChoice that runs instead of one that returns at once.
  showing_ = false;
  UpdateControls();
}

// The list and the help share one grid cell, so exactly one of them is made visible. The topic
// waits until the chooser has loaded, as an empty list before that doesn't yet mean that no
// storage is open. OnChange follows every update, not only changed choices.
void TfmeChooseStorage::UpdateControls() {
  TfmeTallador::UpdateControls();
  const bool listed = chooser_.RowCount() > 0;
  fmeStorages->setVisible(listed);
  pnlStoragesHelp->setVisible(!listed);
  if (!listed && chooser_.Loaded() && help_) {
    pnlStoragesHelp->DisplayTopic(help_->TopicURL("Import_Wizard"));
  }
  if (OnChange) OnChange(this);
}

void TfmeChooseStorage::btnNewClick() {
  Choose(TStorageChooser::kNamedRow);
  edtLocation->setFocus();
}

void TfmeChooseStorage::btnLastClick() { Choose(TStorageChooser::kLastRow); }

void TfmeChooseStorage::btnBrowseClick() {
  TImportFileDialog request;
  // Naming a new storage needs a save dialog, which accepts a file that doesn't exist yet; opening
  // an existing one uses the open dialog.
  request.save = !chooser_.OpenExisting;
  request.object_name = request.save ? "sdStorage" : "odStorage";
  request.title = request.save ? "New Storage ..." : "Open Storage ...";
  request.filter = kStorageFileFilter;
  request.folder = chooser_.StoragesFolder();
  const std::vector<std::string> chosen = RunImportFileDialog(this, request);
  // An empty result means nothing was picked, and the earlier choice stays.
  if (chosen.empty()) return;
  chooser_.SetStorage(chosen.front());
  // The path and the tick are both set before the one ShowChoice, so OnChange doesn't see the new
  // path without its radio.
  chooser_.SetNamedTicked(true);
  ShowChoice();
}

void TfmeChooseStorage::edtLocationChange() {
  if (showing_) return;
  chooser_.LocationChanged(ToStdString(edtLocation->text()));
  ShowChoice();
}

// A negative row, as when the list has no current item, is ignored. Select's answer isn't needed,
// since ShowChoice shows whatever the chooser settled on.
void TfmeChooseStorage::fmeStoragesvewStoragesSelect(int32_t row) {
  if (showing_ || row < 0) return;
  fmeStorages->Select(row);
  ShowChoice();
}
