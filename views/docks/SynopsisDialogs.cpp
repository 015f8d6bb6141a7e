#include "views/docks/SynopsisDialogs.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Synopses.h"

namespace {

// The style numbers of the synopsis lines, as icons: information, warning
// and error in turn (the modules use a handful of styles).
std::unique_ptr<TQelImageList> SynopsisImages(QStyle* style) {
  auto images = std::make_unique<TQelImageList>(32, 32);
  const QStyle::StandardPixmap kinds[] = {QStyle::SP_MessageBoxInformation,
                                          QStyle::SP_MessageBoxWarning,
                                          QStyle::SP_MessageBoxCritical};
  for (int i = 0; i < 24; ++i) images->Add(style->standardIcon(kinds[i % 3]).pixmap(32, 32));
  return images;
}

}  // namespace

TfmeSynopsis::TfmeSynopsis(QWidget* parent)
    : TfmeParent(parent),
      vewSynopsis(new TQelView(this)),
      pmSynopsis(new QMenu(this)),
      mnuCopy(new QAction(QStringLiteral("Copy"), this)),
      ilSynopsis_(SynopsisImages(style())) {
  setObjectName(QStringLiteral("fmeSynopsis"));
  vewSynopsis->setObjectName(QStringLiteral("vewSynopsis"));
  vewSynopsis->setAccessibleName(QStringLiteral("Synopsis"));
  vewSynopsis->SetImages(ilSynopsis_.get());
  vewSynopsis->SetRowHeight(TdlgSynopsis::kRowHeight);
  vewSynopsis->Columns()->AddColumn();
  vewSynopsis->setFocusPolicy(Qt::StrongFocus);
  vewSynopsis->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    if (!synopsis_ || row < 0 || row >= synopsis_->Count()) return;
    const TSynopsis* entry = synopsis_->GetChild(row);
    item.Captions()->Add(entry->Name());
    item.Indent = 0;
    item.FontColor = clNavy;
    item.Color = clBtnFace;
    item.Image = entry->Style();
  };
  mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
  mnuCopy->setShortcut(QKeySequence::Copy);
  mnuCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(mnuCopy);
  pmSynopsis->addAction(mnuCopy);
  connect(mnuCopy, &QAction::triggered, this, [this] {
    GuardQtCall("TfmeSynopsis.mnuCopyClick", [this] { mnuCopyClick(); });
  });
  vewSynopsis->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(vewSynopsis, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmSynopsis->popup(vewSynopsis->mapToGlobal(at)); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewSynopsis);
}

TfmeSynopsis::~TfmeSynopsis() = default;

void TfmeSynopsis::SetSynopsis(TSynopsis* synopsis) {
  synopsis_ = synopsis;
  UpdateControls();
}

void TfmeSynopsis::UpdateControls() {
  vewSynopsis->SetItemCount(synopsis_ ? synopsis_->Count() : 0);
  vewSynopsis->viewport()->update();
}

void TfmeSynopsis::UpdateLayout() {
  if (TQelColumn* column = vewSynopsis->Columns()->GetColumn(0)) {
    column->Width = std::max(0, vewSynopsis->width() - 2);
  }
  vewSynopsis->viewport()->update();
}

void TfmeSynopsis::resizeEvent(QResizeEvent* event) {
  TfmeParent::resizeEvent(event);
  UpdateLayout();
}

std::string TfmeSynopsis::CopyText() const {
  std::string text;
  if (!synopsis_) return text;
  for (int32_t i = 0; i < synopsis_->Count(); ++i) text += synopsis_->GetChild(i)->Name() + "\r\n";
  return text;
}

void TfmeSynopsis::mnuCopyClick() { QApplication::clipboard()->setText(ToQString(CopyText())); }

TdlgSynopsis::TdlgSynopsis(QWidget* parent)
    : TdlgParent(parent),
      pnlBottom(new QWidget(this)),
      btnClose(new QPushButton(QStringLiteral("Close"), pnlBottom)),
      pnlClient(new QWidget(this)),
      fmeSynopsis(new TfmeSynopsis(pnlClient)) {
  setObjectName(QStringLiteral("dlgSynopsis"));
  setWindowTitle(QStringLiteral("Synopsis"));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setDefault(true);
  auto* buttons = new QHBoxLayout(pnlBottom);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* client = new QVBoxLayout(pnlClient);
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(fmeSynopsis);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(pnlClient, 1);
  layout->addWidget(pnlBottom);
  // Close is both the default and the cancel button: Enter and Esc close.
  connect(btnClose, &QPushButton::clicked, this,
          [this] { done(static_cast<int>(TModalResult::Cancel)); });
}

void TdlgSynopsis::SetSynopsis(TSynopsis* synopsis) {
  synopsis_ = synopsis;
  fmeSynopsis->SetSynopsis(synopsis);
}

bool TdlgSynopsis::Execute() {
  if (!synopsis_ || synopsis_->Count() == 0) return false;
  return TdlgParent::Execute();
}

int TdlgSynopsis::ClientHeightFor(int entries, int bottom_height, int desktop_height) {
  return std::min(entries * kRowHeight + bottom_height + 4, desktop_height - 32);
}

void TdlgSynopsis::UpdateControls() {
  if (!synopsis_) return;
  // The module names its synopsis; an unnamed one keeps "Synopsis".
  if (!synopsis_->Name().empty()) setWindowTitle(ToQString(synopsis_->Name()));
  fmeSynopsis->UpdateControls();
  const QScreen* screen = QApplication::primaryScreen();
  const int desktop = screen ? screen->availableGeometry().height() : 768;
  const int height = ClientHeightFor(synopsis_->Count(), pnlBottom->sizeHint().height(), desktop);
  resize(std::max(width(), 480), height + 16);
}
