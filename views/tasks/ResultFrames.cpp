#include "views/tasks/ResultFrames.h"

#include <algorithm>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include "app/tasks/TaskResults.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/gui/Colors.h"
#include "foundation/widgets/QtGuards.h"
#include "model/selection/Synopses.h"
#include "views/tasks/TasksDockRules.h"

namespace {

constexpr uint8_t kResultRunningStyle = 14;
constexpr TColor kResultRunningBackground = 0xE0FFFF;
constexpr int32_t kResultRowHeight = 20;

// A picture per line style: the task module's headings, notices, failures,
// successes and mail.
std::unique_ptr<TQelImageList> ResultImages(QStyle* style) {
  auto images = std::make_unique<TQelImageList>(16, 16);
  const QStyle::StandardPixmap kinds[] = {
      QStyle::SP_FileIcon,                // 0 item
      QStyle::SP_DirOpenIcon,             // 1 heading
      QStyle::SP_DirOpenIcon,             // 2 heading
      QStyle::SP_FileIcon,                // 3
      QStyle::SP_DirOpenIcon,             // 4 heading
      QStyle::SP_FileIcon,                // 5
      QStyle::SP_ComputerIcon,            // 6 the result
      QStyle::SP_MessageBoxWarning,       // 7 error or notice
      QStyle::SP_MessageBoxCritical,      // 8 no loaders
      QStyle::SP_MessageBoxInformation,   // 9
      QStyle::SP_BrowserStop,             // 10 interrupted
      QStyle::SP_MessageBoxInformation,   // 11
      QStyle::SP_MessageBoxInformation,   // 12
      QStyle::SP_MessageBoxInformation,   // 13
      QStyle::SP_BrowserReload,           // 14 running
      QStyle::SP_DialogCancelButton,      // 15 failed
      QStyle::SP_DialogApplyButton,       // 16 succeeded
      QStyle::SP_DriveNetIcon};           // 17 mail sent
  for (const QStyle::StandardPixmap kind : kinds) images->Add(style->standardIcon(kind).pixmap(16, 16));
  return images;
}

}  // namespace

TfmeResult::TfmeResult(QWidget* parent)
    : TfmeSynopsis(parent), pmResults(pmSynopsis), ilResult_(ResultImages(style())) {
  setObjectName(QStringLiteral("fmeResult"));
  result_watch_.SetCallback([this](TResetKind kind) { LetGoOfLines(kind); });
  pmResults->setObjectName(QStringLiteral("pmResults"));
  vewSynopsis->setAccessibleName(QStringLiteral("Results"));
  vewSynopsis->SetImages(ilResult_.get());
  vewSynopsis->SetRowHeight(kResultRowHeight);
  vewSynopsis->SetColor(clWhite);
  vewSynopsis->SetAcceptFiles(true);
  // The column follows the list's own size: the list is laid out after the
  // frame when the result comes while the frame is hidden (a run started
  // from another place of the dock, or while the window is in the tray),
  // and its vertical bar comes and goes with the lines.
  vewSynopsis->OnResize = [this](TQelView*) {
    GuardQtCall("TfmeResult.vewSynopsisResize", [this] { UpdateLayout(); });
  };
  // The copy is the dock's: the whole result as text, not the top lines.
  disconnect(mnuCopy, &QAction::triggered, nullptr, nullptr);
  connect(mnuCopy, &QAction::triggered, this, [this] {
    GuardQtCall("TfmeResult.mnuCopyClick", [this] {
      if (OnCopyResults) OnCopyResults();
    });
  });
  vewSynopsis->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    if (row < 0 || row >= static_cast<int32_t>(visible_.size())) return;
    const TSynopsis& line = *visible_[static_cast<std::size_t>(row)];
    item.Captions()->Add(ResultLineCaption(line.Name()));
    item.Image = line.Style();
    item.Indent = line.GetDepth();
    item.Color = line.Style() == kResultRunningStyle ? kResultRunningBackground : clWhite;
  };
  const auto toggle = [this](TQelView*, int32_t row) {
    GuardQtCall("TfmeResult.ToggleRow", [this, row] { ToggleRow(row); });
  };
  vewSynopsis->OnImageClick = toggle;
  vewSynopsis->OnImageDblClick = toggle;
  vewSynopsis->OnDblClick = [this](TQelView* view) {
    GuardQtCall("TfmeResult.vewSynopsisDblClick", [this, view] { ToggleRow(view->ItemIndex()); });
  };
  vewSynopsis->OnKeyDown = [this](TQelView* view, QKeyEvent* event) {
    if (event->modifiers() != Qt::NoModifier) return;
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Minus) {
      if (SetRowCollapsed(view->ItemIndex(), true)) event->accept();
    } else if (key == Qt::Key_Right || key == Qt::Key_Plus) {
      if (SetRowCollapsed(view->ItemIndex(), false)) event->accept();
    }
  };
}

TfmeResult::~TfmeResult() = default;

void TfmeResult::SetResult(TTaskResult* result) {
  result_ = result;
  result_watch_.Watch(result);
  UpdateControls();
}

void TfmeResult::LetGoOfLines(TResetKind kind) {
  if (kind == TResetKind::Freed) result_ = nullptr;
  visible_.clear();
  vewSynopsis->SetItemCount(0);
}

void TfmeResult::UpdateControls() {
  visible_.clear();
  if (result_) {
    result_->UpdateCaption();
    visible_ = VisibleResultLines(result_->Synopsis());
  }
  UpdateLayout();
}

void TfmeResult::UpdateLayout() {
  vewSynopsis->SetItemCount(static_cast<int32_t>(visible_.size()));
  TfmeSynopsis::UpdateLayout();
}

bool TfmeResult::SetRowCollapsed(int32_t row, bool collapsed) {
  if (row < 0 || row >= static_cast<int32_t>(visible_.size())) return false;
  // The rows borrow the lines; the view is the tree's only writer here.
  auto* line = const_cast<TSynopsis*>(visible_[static_cast<std::size_t>(row)]);
  if (line->Count() == 0 || line->Collapsed() == collapsed) return false;
  line->SetCollapsed(collapsed);
  UpdateControls();
  return true;
}

bool TfmeResult::ToggleRow(int32_t row) {
  if (row < 0 || row >= static_cast<int32_t>(visible_.size())) return false;
  return SetRowCollapsed(row, !visible_[static_cast<std::size_t>(row)]->Collapsed());
}
