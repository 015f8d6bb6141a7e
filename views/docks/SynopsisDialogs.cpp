#include "views/docks/SynopsisDialogs.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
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
  // One column of whole lines: a header or footer would be an empty strip.
  vewSynopsis->Columns()->Header = false;
  vewSynopsis->Columns()->Footer = false;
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
  // The column spans the list inside its frame and beside its vertical bar,
  // so that no sideways bar shows.
  if (TQelColumn* column = vewSynopsis->Columns()->GetColumn(0)) {
    const int bar = vewSynopsis->Layout().VerticalBarShown()
                        ? vewSynopsis->verticalScrollBar()->sizeHint().width()
                        : 0;
    column->Width = std::max(0, vewSynopsis->contentsRect().width() - bar);
  }
  vewSynopsis->UpdateScrollBars();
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

int TdlgSynopsis::ClientHeightFor(int entries, int row_height, int chrome_height,
                                  int desktop_height) {
  return std::min(entries * row_height + chrome_height, desktop_height - 32);
}

void TdlgSynopsis::FitToLines() {
  if (!synopsis_) return;
  TQelView* view = fmeSynopsis->vewSynopsis;
  // The window's height with a list of no rows, from the layouts as the
  // panels now stand; then the list's frame and its themed inset. The
  // layouts up to the window forget what they measured before (a window
  // shown before keeps it until its next layout pass).
  const auto measure_again = [this, view] {
    for (QWidget* widget = view; widget && widget != this; widget = widget->parentWidget()) {
      widget->updateGeometry();
    }
  };
  view->setFixedHeight(0);
  measure_again();
  int chrome = sizeHint().height();
  view->setMinimumHeight(0);
  view->setMaximumHeight(QWIDGETSIZE_MAX);
  measure_again();
  chrome += 2 * view->frameWidth() + (view->Layout().in.themed ? 4 : 0);
  const QScreen* screen = QApplication::primaryScreen();
  const int desktop = screen ? screen->availableGeometry().height() : 768;
  resize(std::max(width(), 480), ClientHeightFor(static_cast<int>(view->ItemCount()),
                                                 view->Layout().LeastRowHeight(), chrome, desktop));
  fmeSynopsis->UpdateLayout();
}

void TdlgSynopsis::UpdateControls() {
  if (!synopsis_) return;
  // The module names its synopsis; an unnamed one keeps "Synopsis".
  if (!synopsis_->Name().empty()) setWindowTitle(ToQString(synopsis_->Name()));
  fmeSynopsis->UpdateControls();
  FitToLines();
}
