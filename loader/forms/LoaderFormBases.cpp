/*
 * Builds the shared widgets of the settings forms: the titled row of a frame, the column of frames
 * in a form, and the dialog with OK and Cancel. MakeFrameRow lays a row out on a frame and returns
 * its parts, which TfmeRow copies into its own base so that TfmeLoader can retitle the row and add
 * controls. TfrmLoaderBase keeps its frames in one layout that ends in a stretch. TdlgParent turns
 * its buttons into modal results, which Execute compares with OK.
 */
#include "loader/forms/LoaderFormBases.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/Forms.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/loaders/Loaders.h"

namespace loader_forms {

namespace {

// The columns of a frame row, in pixels at the design font.
constexpr int kFrameTitleWidth = 150;
constexpr int kFrameGapWidth = 8;
constexpr int kFrameClientWidth = 230;
// The width a form asks of the dialog's client area.
constexpr int kFormClientWidth = 680;
// What a host's margins may take of that width and of the height asked.
constexpr int kHostMarginsWidth = 40;
constexpr int kHostMarginsHeight = 32;

}  // namespace

// The widgets are children of `frame`, which deletes them; the returned row only points at them.
// `frame` must have no layout yet, as the QHBoxLayout made below installs itself on it.
TFrameRow MakeFrameRow(QFrame& frame, const QString& title, const QString& description) {
  TFrameRow row;
  row.lblTitle = new QLabel(title, &frame);
  row.lblTitle->setObjectName(QStringLiteral("lblTitle"));
  row.lblTitle->setWordWrap(true);
  row.lblTitle->setFixedWidth(kFrameTitleWidth);
  row.lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Changing a copy of the label's own font keeps its family and size, so only the weight differs.
  QFont bold = row.lblTitle->font();
  bold.setBold(true);
  row.lblTitle->setFont(bold);
  row.lblDescription = new QLabel(description, &frame);
  row.lblDescription->setObjectName(QStringLiteral("lblDescription"));
  row.lblDescription->setWordWrap(true);
  row.lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  row.lblGap = new QWidget(&frame);
  row.lblGap->setObjectName(QStringLiteral("lblGap"));
  row.lblGap->setFixedWidth(kFrameGapWidth);
  row.pnlClient = new QWidget(&frame);
  row.pnlClient->setObjectName(QStringLiteral("pnlClient"));
  row.pnlClient->setFixedWidth(kFrameClientWidth);
  row.client = new QVBoxLayout(row.pnlClient);
  row.client->setContentsMargins(0, 0, 0, 0);
  row.client->setAlignment(Qt::AlignTop);
  auto* layout = new QHBoxLayout(&frame);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->addWidget(row.lblTitle);
  // Only the description stretches. The title, gap and client keep their fixed 150, 8 and 230
  // pixels, so the columns line up between frames of equal width.
  layout->addWidget(row.lblDescription, 1);
  layout->addWidget(row.lblGap);
  layout->addWidget(row.pnlClient);
  frame.setFrameShape(QFrame::StyledPanel);
  // Maximum makes the size hint the upper limit of the height, so spare room in a form goes to its
  // stretch and not to the rows.
  frame.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return row;
}

TfmeRow::TfmeRow(QWidget* parent, const QString& title, const QString& description)
    : TfmeParent(parent) {
  // Assigns only the TFrameRow part of this object, filling the inherited pointers. The QFrame
  // part is already built by then and carries the new widgets.
  static_cast<TFrameRow&>(*this) = MakeFrameRow(*this, title, description);
}

void TfmeLoader::SetTitle(const QString& title) {
  lblTitle->setText(title);
  NameTitledControl();
}

void TfmeLoader::SetDescription(const QString& description) {
  lblDescription->setText(description);
  NameTitledControl();
}

QString TfmeLoader::Title() const { return lblTitle->text(); }
QString TfmeLoader::Description() const { return lblDescription->text(); }

void TfmeLoader::AddControl(QWidget* control) {
  client->addWidget(control);
  // Named again after each addition, so that a control TitledControl returns only once it exists
  // still gets the title.
  NameTitledControl();
}

void TfmeLoader::NameTitledControl() {
  if (QWidget* control = TitledControl()) {
    control->setAccessibleName(lblTitle->text().trimmed());
    control->setAccessibleDescription(lblDescription->text());
  }
}

TfrmLoaderBase::TfrmLoaderBase(QWidget* owner) : TfrmLoaderSettings(owner) {
  frames_ = new QVBoxLayout(this);
  frames_->setContentsMargins(0, 0, 0, 0);
  frames_->setSpacing(2);
  // Goes in before any frame, because InsertFrame counts on the stretch being the last item.
  frames_->addStretch(1);
}

void TfrmLoaderBase::SaveControls() {
  // CheckControls returns nothing, so it has to throw to keep StoreControls from running.
  CheckControls();
  StoreControls();
}

QSize TfrmLoaderBase::ClientSize() const {
  // The descriptions wrap, so the height follows from the width the form
  // gets: the width asked less the host's margins around its client area.
  // The host's margins and spacing take some of the height asked, too.
  const int width = std::max(sizeHint().width(), kFormClientWidth);
  // With a size hint 500 wide, the width asked is 680 and the height is worked out for 640; if
  // that gives 400, the result is 680 by 432.
  const int height = layout()->hasHeightForWidth()
                         ? layout()->heightForWidth(width - kHostMarginsWidth)
                         : sizeHint().height();
  return {width, height + kHostMarginsHeight};
}
void TfrmLoaderBase::InsertFrame(int position, QWidget* frame) {
  // The stretch stays last, keeping the frames at the top.
  const int stretch = frames_->count() - 1;
  // A position below zero or past the stretch becomes the stretch's own index, which puts the
  // frame just above it. With three frames the stretch is at 3, so -1 inserts at 3 and 0 puts the
  // frame on top.
  frames_->insertWidget(position < 0 || position > stretch ? stretch : position, frame);
}

void TfrmLoaderBase::ThrowWrongLoader() const {
  throw EForm(objectName().toStdString() + ".LoadControls",
              "The settings form cannot edit this kind of loader.");
}

// pnlClient gets no layout here, so a descendant can install its own.
TdlgParent::TdlgParent(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Tallador"));
  pnlClient = new QWidget(this);
  pnlClient->setObjectName(QStringLiteral("pnlClient"));
  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  btnOk = new QPushButton(QStringLiteral("OK"), pnlBottom);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  // Enter presses OK unless another auto-default button has the focus, which Cancel is too, as
  // push buttons in a dialog are by default.
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlBottom);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout(pnlBottom);
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pnlClient, 1);
  layout->addWidget(pnlBottom);
  connect(btnOk, &QPushButton::clicked, this, [this] { done(static_cast<int>(TModalResult::OK)); });
  connect(btnCancel, &QPushButton::clicked, this,
          [this] { done(static_cast<int>(TModalResult::Cancel)); });
}

// UpdateControls runs on each call, so a dialog executed again is brought up to date before it
// shows.
bool TdlgParent::Execute() {
  UpdateControls();
  return RunModal(*this) == static_cast<int>(TModalResult::OK);
}

}  // namespace loader_forms
