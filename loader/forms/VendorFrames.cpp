/*
 * Builds the small settings frames that the vendor forms stack up. A frame hands its title and
 * description to its base, creates its controls on pnlClient and places them there. Single
 * switches go through TfmeCheck and one-line lists through TfmeListLine; the derived frames supply
 * texts and object names, and keep a public pointer to the control their base made. Values move
 * only when a form calls Load, Store or SetBlockingState or reads a control, so edits stay in the
 * widgets until then.
 */
#include "loader/forms/VendorFrames.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "loader/forms/LoaderFormRules.h"

namespace loader_forms {

namespace {

// The parent owns the box, as Qt deletes children with their parent, so the frames hold plain
// pointers and never delete them.
QCheckBox* MakeFrameCheck(QWidget* parent, const char* name, const QString& caption) {
  auto* check = new QCheckBox(caption, parent);
  check->setObjectName(QString::fromLatin1(name));
  return check;
}

}  // namespace

// The base constructor runs first, so pnlClient already exists when the box is made on it.
TfmeCheck::TfmeCheck(QWidget* parent, const QString& title, const QString& description,
                     const char* check_name, const QString& caption)
    : TfmeLoader(parent, title, description),
      check_(MakeFrameCheck(pnlClient, check_name, caption)) {
  AddControl(check_);
}

TfmeContent::TfmeContent(QWidget* parent)
    : TfmeLoader(parent, QStringLiteral("Content"),
                 QStringLiteral("If checked, the full content of the log file will be imported.  "
                                "This may have speed and storage implications as full content "
                                "can be quite large.")),
      chkContent(MakeFrameCheck(pnlClient, "chkContent", QStringLiteral("Import Content"))) {
  setObjectName(QStringLiteral("fmeContent"));
  AddControl(chkContent);
}

TfmeListLine::TfmeListLine(QWidget* parent, const QString& title, const QString& description,
                           const char* edit_name)
    : TfmeLoader(parent, title, description), edit_(new QLineEdit(pnlClient)) {
  edit_->setObjectName(QString::fromLatin1(edit_name));
  AddControl(edit_);
}

// Overrides the base's hook to name the switch as the control that belongs to the frame's title.
QWidget* TfmeCheck::TitledControl() const { return check_; }

QWidget* TfmeListLine::TitledControl() const { return edit_; }

// Replaces whatever the edit held with the joined items, so unsaved typing is lost.
void TfmeListLine::Load(const TAdvStrings& list) { edit_->setText(ToQString(JoinListLine(list))); }

void TfmeListLine::Store(TAdvStrings& list) const {
  StoreListLine(ToStdString(edit_->text()), list);
}

// Edit() can be read in the initialiser because TfmeListLine has already made the line;
// edtIdentifiers is a second pointer to that same widget, not another one.
TfmeInOut::TfmeInOut(QWidget* parent)
    : TfmeListLine(parent, QStringLiteral("Coursemeter interface directions"),
                   QStringLiteral("Please specify your internal interface identifiers."),
                   "edtIdentifiers"),
      edtIdentifiers(Edit()) {
  setObjectName(QStringLiteral("fmeInOut"));
}

TfmeExchange::TfmeExchange(QWidget* parent)
    : TfmeListLine(parent, QStringLiteral("Event IDs"),
                   QStringLiteral("Specify the Event IDs you want monitored for hits."),
                   "edtCodes"),
      edtCodes(Edit()) {
  setObjectName(QStringLiteral("fmeExchange"));
}

TfmeSizeOrSubject::TfmeSizeOrSubject(QWidget* parent)
    : TfmeRow(parent, QStringLiteral("Size or Subject?"),
              QStringLiteral("For this loader, you may choose to import either the size or the "
                             "subject line of the email")) {
  setObjectName(QStringLiteral("fmeSizeOrSubject"));
  rgSizeOrSubject = new QGroupBox(pnlClient);
  rgSizeOrSubject->setObjectName(QStringLiteral("rgSizeOrSubject"));
  // The group box is made without a caption of its own, so it takes the frame's title as its
  // accessible name.
  rgSizeOrSubject->setAccessibleName(lblTitle->text());
  // Both buttons share the group box as parent, which makes Qt treat them as exclusive: checking
  // one unchecks the other.
  rbSize = new QRadioButton(QStringLiteral("Size"), rgSizeOrSubject);
  rbSize->setObjectName(QStringLiteral("rbSize"));
  rbSubject = new QRadioButton(QStringLiteral("Subject"), rgSizeOrSubject);
  rbSubject->setObjectName(QStringLiteral("rbSubject"));
  auto* items = new QVBoxLayout(rgSizeOrSubject);
  items->addWidget(rbSize);
  items->addWidget(rbSubject);
  client->addWidget(rgSizeOrSubject);
}

// Only the wanted button is set; exclusivity clears the other. Until the first call neither is
// checked, and Subject() then answers false, the same as for size.
void TfmeSizeOrSubject::Load(bool subject) { (subject ? rbSubject : rbSize)->setChecked(true); }

bool TfmeSizeOrSubject::Subject() const { return rbSubject->isChecked(); }

// The caption is empty, so the question in the description stands for it until a form sets one.
TfmeClassification::TfmeClassification(QWidget* parent)
    : TfmeCheck(parent, QStringLiteral("Classification to Profiles"),
                QStringLiteral("Do you wish to set the Classification field in your log file to "
                               "the Profiles field?"),
                "chkClassification", QString()),
      chkClassification(Check()) {
  setObjectName(QStringLiteral("fmeClassification"));
}

TfmeWingateSize::TfmeWingateSize(QWidget* parent)
    : TfmeCheck(parent, QStringLiteral("Internal Size Fields"),
                QStringLiteral("Do you wish to use SEND_TO and RECV_FROM fields for size?"),
                "chkWingateSize", QString()),
      chkWingateSize(Check()) {
  setObjectName(QStringLiteral("fmeWingateSize"));
}

TfmeNetgear::TfmeNetgear(QWidget* parent)
    : TfmeListLine(parent, QStringLiteral("Netgear blocking"),
                   QStringLiteral("Enter the string/rules that will result in a blocked hit, each "
                                  "separated with a comma. For example, Inbound Rule (1) not "
                                  "match, Inbound Rule (2) not match."),
                   "edtBlocked"),
      edtBlocked(Edit()),
      chkEnable(MakeFrameCheck(pnlClient, "chkEnable", QStringLiteral("Enable blocking"))) {
  setObjectName(QStringLiteral("fmeNetgear"));
  // Added after the edit, which the TfmeListLine constructor has already placed.
  AddControl(chkEnable);
  // Qt emits clicked for user clicks but not for setChecked, so loading a state does not run this
  // handler.
  connect(chkEnable, &QCheckBox::clicked, this,
          [this] { GuardQtCall("TfmeNetgear.chkEnableClick", [this] { chkEnableClick(); }); });
}

void TfmeNetgear::chkEnableClick() {
  // A disabled box keeps its check mark, so both states are tested: checked but disabled still
  // leaves the edit disabled.
  edtBlocked->setEnabled(chkEnable->isEnabled() && chkEnable->isChecked());
}

// The edit's state is passed in because setChecked does not fire the click handler; a caller must
// give a value that agrees with the box.
void TfmeNetgear::SetBlockingState(bool box_enabled, bool box_checked, bool edit_enabled) {
  chkEnable->setEnabled(box_enabled);
  chkEnable->setChecked(box_checked);
  edtBlocked->setEnabled(edit_enabled);
}

TfmeChecks::TfmeChecks(QWidget* parent, const QString& title, const QString& description)
    : TfmeLoader(parent, title, description) {}

// Boxes are added in call order, and the caller keeps the returned pointer, since the frame stores
// none.
QCheckBox* TfmeChecks::AddCheck(const char* name, const QString& caption) {
  QCheckBox* check = MakeFrameCheck(pnlClient, name, caption);
  AddControl(check);
  return check;
}

}  // namespace loader_forms
