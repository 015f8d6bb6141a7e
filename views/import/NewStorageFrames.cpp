/*
 * Lets a user type or browse for a new storage's name, in a frame that can stand alone or inside a
 * small dialog. Both ways lead through the text of edtStorageName, whose change signal completes
 * the text, stores it in the frame's TStorageName, redraws the example and raises OnChange. The
 * date check box alters that same object. The storages folder should be set before the name is
 * entered, because setting it later does not recompute the name.
 */
#include "views/import/NewStorageFrames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/storage/StorageNames.h"
#include "views/import/ImportFileDialogs.h"
#include "views/import/StorageChoices.h"

TfmeNewStorage::TfmeNewStorage(QWidget* parent)
    : TfmeTallador(parent),
      lblStorageName(new QLabel(QStringLiteral("Storage name"), this)),
      edtStorageName(new QLineEdit(this)),
      lblNameExample(new QLabel(QStringLiteral("e.g. 1999-12-31 New Storage"), this)),
      lblSyntaxHelp(new THTMLLabel(this)),
      btnBrowse(new QPushButton(QStringLiteral("Browse..."), this)),
      chkPrefixDate(new QCheckBox(QStringLiteral("Prefix with the current date"), this)),
      storage_name_(MakeRef<TStorageName>()) {
  setObjectName(QStringLiteral("fmeNewStorage"));
  lblStorageName->setObjectName(QStringLiteral("lblStorageName"));
  lblStorageName->setBuddy(edtStorageName);
  edtStorageName->setObjectName(QStringLiteral("edtStorageName"));
  edtStorageName->setAccessibleName(QStringLiteral("Storage name"));
  lblNameExample->setObjectName(QStringLiteral("lblNameExample"));
  lblSyntaxHelp->setObjectName(QStringLiteral("lblSyntaxHelp"));
  lblSyntaxHelp->SetCaption(QStringLiteral(
      "Date modifiers can be used for storage names. <a syntaxhelp>Click here for information "
      "and syntax</a>."));
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  chkPrefixDate->setObjectName(QStringLiteral("chkPrefixDate"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(lblStorageName, 0, 0, 1, 2);
  layout->addWidget(edtStorageName, 1, 0);
  layout->addWidget(btnBrowse, 1, 1);
  layout->addWidget(lblNameExample, 2, 0, 1, 2);
  layout->addWidget(chkPrefixDate, 3, 0, 1, 2);
  layout->addWidget(lblSyntaxHelp, 4, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  setTabOrder(edtStorageName, btnBrowse);
  setTabOrder(btnBrowse, chkPrefixDate);
  // textChanged fires for setText as well as for typing, and btnBrowseClick relies on that.
  connect(edtStorageName, &QLineEdit::textChanged, this, [this] {
    GuardQtCall("TfmeNewStorage.edtStorageNameChange", [this] { edtStorageNameChange(); });
  });
  connect(btnBrowse, &QPushButton::clicked, this,
          [this] { GuardQtCall("TfmeNewStorage.btnBrowseClick", [this] { btnBrowseClick(); }); });
  // clicked comes from the user's action and not from setChecked, so code that sets the box must
  // also set the prefix on the storage name.
  connect(chkPrefixDate, &QCheckBox::clicked, this,
          [this] { GuardQtCall("TfmeNewStorage.chkPrefixDateClick", [this] { chkPrefixDateClick(); }); });
  connect(lblSyntaxHelp, &THTMLLabel::OnHyperLink, this, [this](THTMLLabel*, const QString& id) {
    // The id has to match the one written in the caption's link above; any other id is ignored.
    if (id == QStringLiteral("syntaxhelp")) {
      GuardQtCall("TfmeNewStorage.lblSyntaxHelpHyperLink", [this] { lblSyntaxHelpHyperLink(); });
    }
  });
}

TfmeNewStorage::~TfmeNewStorage() = default;

void TfmeNewStorage::edtStorageNameChange() {
  const std::string text = ToStdString(edtStorageName->text());
  // Empty text gives an empty name and is not completed to a path inside the storages folder.
  storage_name_->SetName(text.empty() ? std::string() : CompleteNewStoragePath(text, storages_folder_));
  // The example is built from the completed name, so SetName has to come first.
  lblNameExample->setText(ToQString(NewStorageExample(storage_name_->Name())));
  if (OnChange) OnChange(this);
}

void TfmeNewStorage::btnBrowseClick() {
  TImportFileDialog request;
  request.save = true;
  request.object_name = "sdStorage";
  request.title = "New Storage";
  request.filter = "All files|*.*|Storages|*.Storage";
  request.folder = storages_folder_;
  const std::vector<std::string> chosen = RunImportFileDialog(this, request);
  // Setting the text runs edtStorageNameChange through its signal, so the name, example and
  // OnChange need no call here. A cancelled dialog keeps the text.
  if (!chosen.empty()) edtStorageName->setText(ToQString(chosen.front()));
}

void TfmeNewStorage::chkPrefixDateClick() {
  storage_name_->SetPrefixDate(chkPrefixDate->isChecked());
  if (OnChange) OnChange(this);
}

void TfmeNewStorage::lblSyntaxHelpHyperLink() {
  if (help_) help_->ShowTopic("Using_Date_Modifiers_With_Storage_Names.htm");
}

// The frame is a child of pnlClient, which exists by now because the base class is constructed
// first.
TdlgNewStorage::TdlgNewStorage(QWidget* parent)
    : TdlgTallador(parent), fmeNewStorage(new TfmeNewStorage(pnlClient)) {
  setObjectName(QStringLiteral("dlgNewStorage"));
  setWindowTitle(QStringLiteral("New Storage"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fmeNewStorage);
}

void TdlgNewStorage::Initialise() {
  TdlgTallador::Initialise();
  fmeNewStorage->RunInitialise();
  // Focus goes to the name last, once dialog and frame are initialised, so that typing can start
  // at once.
  fmeNewStorage->edtStorageName->setFocus();
}

void TdlgNewStorage::Finalise() {
  fmeNewStorage->RunFinalise();
  TdlgTallador::Finalise();
}
