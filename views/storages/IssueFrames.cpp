/*
 * Shows import issues in a list that asks for its cells row by row, with the focused issue's log
 * line in a field below. Initialise connects the list's callbacks to rows_, which holds the rows
 * and does the work behind the row operations; the frame passes it the list's ItemIndex.
 * UpdateControls is the rebuild: it empties rows_, refills it in the columns' sort order, then
 * sets the footer, the item count and the line. Sorting and expanding call it themselves, while
 * Dismiss and DismissAll change only the issues, so their caller has to call it afterwards.
 */
#include "views/storages/IssueFrames.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Talladors.h"
#include "app/modules/BrowseModules.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Issues.h"
#include "views/docks/DesktopOpeners.h"

namespace {

// Must match the order in which the constructor adds the columns, and the values TIssueRows sorts
// by: 0 for the name, 1 for the issue count.
constexpr int32_t kIssueColumnInput = 0;
constexpr int32_t kIssueColumnCount = 1;

// The issue list's images by index: 4 a container, 5 any other input, 6 an
// issue; the earlier places keep the indexes the input images share.
std::unique_ptr<TQelImageList> IssueInputImages(QStyle* style) {
  auto images = std::make_unique<TQelImageList>(16, 16);
  // TIssueRows::Cells hands out these places as kIssueImageContainer, kIssueImageInput and
  // kIssueImageIssue, so an entry added or removed before the last one shifts the icons after it.
  const QStyle::StandardPixmap kinds[] = {
      QStyle::SP_FileIcon,    QStyle::SP_FileIcon, QStyle::SP_FileIcon,
      QStyle::SP_FileIcon,    QStyle::SP_DirIcon,  QStyle::SP_FileIcon,
      QStyle::SP_MessageBoxWarning};
  for (QStyle::StandardPixmap kind : kinds) images->Add(style->standardIcon(kind).pixmap(16, 16));
  return images;
}

// 0 collapsed, 1 expanded.
std::unique_ptr<TQelImageList> IssueStateImages(QStyle* style) {
  auto images = std::make_unique<TQelImageList>(16, 16);
  images->Add(style->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
  images->Add(style->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16));
  return images;
}

}  // namespace

// Members are built in the order the header declares them: pnlLine has to stay ahead of lblLine
// and edtLine, which take it as their parent.
TfmeIssues::TfmeIssues(QWidget* parent)
    : TfmeTallador(parent),
      vewIssues(new TQelView(this)),
      pnlLine(new QWidget(this)),
      lblLine(new QLabel(QStringLiteral("The selected issue was caused by the log line below:"),
                         pnlLine)),
      edtLine(new QLineEdit(pnlLine)),
      sdReview(new QFileDialog(this)),
      ilInputs_(IssueInputImages(style())),
      ilStates_(IssueStateImages(style())) {
  setObjectName(QStringLiteral("fmeIssues"));
  vewIssues->setObjectName(QStringLiteral("vewIssues"));
  vewIssues->setAccessibleName(QStringLiteral("Issues"));
  vewIssues->setFocusPolicy(Qt::StrongFocus);
  vewIssues->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll issues sideways"));
  vewIssues->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll issues"));
  // Every row operation works from the one ItemIndex, so a selection of several rows would have no
  // meaning here.
  vewIssues->SetMultiSelect(false);
  vewIssues->SetImages(ilInputs_.get());
  vewIssues->SetStates(ilStates_.get());
  TQelColumn* input = vewIssues->Columns()->AddColumn();
  input->Header = "Input";
  input->Footer = "Total: 0";
  input->Width = 390;
  TQelColumn* count = vewIssues->Columns()->AddColumn();
  count->Header = "Issues";
  count->Footer = "0";
  count->Width = 100;

  pnlLine->setObjectName(QStringLiteral("pnlLine"));
  lblLine->setObjectName(QStringLiteral("lblLine"));
  edtLine->setObjectName(QStringLiteral("edtLine"));
  edtLine->setReadOnly(true);
  edtLine->setAccessibleName(QStringLiteral("Log line"));
  edtLine->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lblLine->setBuddy(edtLine);

  sdReview->setObjectName(QStringLiteral("sdReview"));
  sdReview->setAcceptMode(QFileDialog::AcceptSave);
  sdReview->setFileMode(QFileDialog::AnyFile);
  // Added to a name typed without a suffix: "issues" is saved as "issues.log".
  sdReview->setDefaultSuffix(QStringLiteral("log"));
  sdReview->setNameFilters({QStringLiteral("Any file (*)"), QStringLiteral("Log files (*.log)"),
                            QStringLiteral("Text files (*.txt)")});
  sdReview->setOption(QFileDialog::DontUseNativeDialog);

  auto* line = new QVBoxLayout(pnlLine);
  line->setContentsMargins(0, 4, 0, 0);
  line->addWidget(lblLine);
  line->addWidget(edtLine);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the list the spare height; the line panel keeps the height it asks for.
  layout->addWidget(vewIssues, 1);
  layout->addWidget(pnlLine);
}

// Defined here because the header only forward-declares TQelImageList, and the unique_ptr members
// need the full type to delete it.
TfmeIssues::~TfmeIssues() = default;

void TfmeIssues::Initialise() {
  TfmeTallador::Initialise();
  vewIssues->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    // The list's item count is set separately from rows_, so a row that rows_ does not hold is
    // left blank.
    if (!rows_.ValidRow(row)) return;
    const TIssueRowCells cells = rows_.Cells(row);
    item.Image = cells.image;
    item.State = cells.state;
    item.Indent = cells.indent;
    // Captions go in column order. An issue row adds an empty second caption, as only inputs have
    // a count.
    item.Captions()->Add(cells.input);
    item.Captions()->Add(cells.issues);
  };
  vewIssues->SetOnSelect([this](TQelView*, int32_t) { vewIssuesSelect(); });
  vewIssues->OnColumnClick = [this](TQelView*, TQelColumn* column) {
    vewIssuesColumnClick(vewIssues->Columns()->IndexOf(column));
  };
  vewIssues->OnStateClick = [this](TQelView*, int32_t) { vewIssuesStateClick(); };
}

void TfmeIssues::AddInput(TInput* input) {
  const TQelColumns& columns = *vewIssues->Columns();
  rows_.AddInput(input, columns.SortColumn(), columns.SortDirection());
}

void TfmeIssues::AddInputs(TInputs& inputs) {
  const TQelColumns& columns = *vewIssues->Columns();
  rows_.AddInputs(inputs, columns.SortColumn(), columns.SortDirection());
}

void TfmeIssues::UpdateControls() {
  rows_.Clear();
  // Goes through the virtual AddInputs, so a subclass can change what is listed. Adding only
  // appends, which is why the rows are cleared first.
  if (TInputs* inputs = rows_.Inputs()) AddInputs(*inputs);
  vewIssues->Columns()->GetColumn(kIssueColumnInput)->Footer = rows_.FooterText();
  vewIssues->SetItemCount(rows_.Count());
  vewIssues->viewport()->update();
  // With three rows left, an index of 5 is no longer valid and the focus goes to row 0; a valid
  // index stays, even if another issue has moved into that row.
  if (!rows_.ValidRow(vewIssues->ItemIndex()) && rows_.Count() > 0) vewIssues->SetItemIndex(0);
  // Called directly because an unchanged index may now stand for another issue, or the list may be
  // empty, and the line field must follow.
  vewIssuesSelect();
}

void TfmeIssues::UpdateLayout() {
  TQelColumn* count = vewIssues->Columns()->GetColumn(kIssueColumnCount);
  TQelColumn* input = vewIssues->Columns()->GetColumn(kIssueColumnInput);
  // The first column takes what the count column leaves: a viewport of 600 gives 600 - 100 - 2 =
  // 498, while one of 200 would give 98 and is held at 120.
  input->Width = std::max(120, vewIssues->viewport()->width() - count->Width - 2);
  vewIssues->viewport()->update();
}

void TfmeIssues::resizeEvent(QResizeEvent* event) {
  TfmeTallador::resizeEvent(event);
  UpdateLayout();
}

bool TfmeIssues::WriteLines(const std::string& file) { return rows_.Export(file); }

// On an issue row this finds the input above it, whereas GetFocusedInput answers null there.
TInput* TfmeIssues::GetCurrentInput() const { return rows_.CurrentInputAt(vewIssues->ItemIndex()); }
TInput* TfmeIssues::GetFocusedInput() const { return rows_.InputAt(vewIssues->ItemIndex()); }
TInputIssue* TfmeIssues::GetFocusedIssue() const { return rows_.IssueAt(vewIssues->ItemIndex()); }

bool TfmeIssues::GetLine(std::string& text) const {
  text = rows_.Line(vewIssues->ItemIndex());
  // False on an input row, and also for an issue whose line is empty or cannot be read.
  return !text.empty();
}

bool TfmeIssues::GetReport(std::string& text) const {
  text = rows_.Report(vewIssues->ItemIndex());
  return !text.empty();
}

bool TfmeIssues::CopyToClipboard() {
  std::string text;
  if (!GetReport(text)) return false;
  QApplication::clipboard()->setText(ToQString(text));
  return true;
}

bool TfmeIssues::Export() {
  // False stands for a cancelled dialog as well as a failed write, so callers cannot tell the two
  // apart.
  if (RunModal(*sdReview) != QDialog::Accepted) return false;
  const QStringList files = sdReview->selectedFiles();
  if (files.isEmpty()) return false;
  SetBusy(true);
  bool written = false;
  try {
    written = WriteLines(ToStdString(files.first()));
  } catch (...) {
    // The busy state has to end on this path too before the exception goes on to the caller.
    SetBusy(false);
    throw;
  }
  SetBusy(false);
  return written;
}

bool TfmeIssues::Dismiss() { return rows_.Dismiss(vewIssues->ItemIndex()); }

bool TfmeIssues::DismissAll() { return rows_.DismissAll(); }

bool TfmeIssues::ShowHelp() {
  const int32_t topic = rows_.HelpTopic(vewIssues->ItemIndex());
  // Negative when no row is focused, as in an empty list. With a topic the answer is true even if
  // no help was set.
  if (topic < 0) return false;
  if (help_) help_->ShowContext(static_cast<uint32_t>(topic));
  return true;
}

void TfmeIssues::GetSupportInfo(TAdvObject* sender, std::string& subject_prefix,
                                std::string& body) const {
  if (TalladorApplication()) TalladorApplication()->GetSupportInfo(sender, subject_prefix, body);
  // Has to follow the application's text, because it cuts that text from "Loader:" on and puts the
  // storage's facts in its place.
  rows_.AddSupportFacts(body);
}

bool TfmeIssues::EmailSupport() {
  if (!browse_) return false;
  std::string report;
  GetReport(report);
  // The browse module is borrowed, so its own handler is kept and put back on both ways out. The
  // temporary one captures this frame and must not stay behind after the call.
  TBrowseModule::TSupportInfoEvent kept = browse_->OnSupportInfo();
  browse_->SetOnSupportInfo([this](TAdvObject* sender, std::string& prefix, std::string& body) {
    GetSupportInfo(sender, prefix, body);
  });
  bool sent = false;
  try {
    // Without a current input the report is empty and the text passed is just the "\r".
    sent = browse_->MailSupport("", "", "\r" + report);
  } catch (...) {
    browse_->SetOnSupportInfo(std::move(kept));
    throw;
  }
  browse_->SetOnSupportInfo(std::move(kept));
  return sent;
}

bool TfmeIssues::OpenFolder() {
  const std::string folder = rows_.FolderAt(vewIssues->ItemIndex());
  return !folder.empty() && OpenOnDesktop(this, folder);
}

void TfmeIssues::Expand(TInput* input) { rows_.Expand(input); }
void TfmeIssues::Collapse(TInput* input) { rows_.Collapse(input); }

void TfmeIssues::vewIssuesSelect() {
  std::string line;
  // The result is ignored on purpose of clearing: with no line, the empty text wipes the one shown
  // for the previous row. Reading it goes to the input's stream on each selection.
  GetLine(line);
  edtLine->setText(ToQString(line));
}

void TfmeIssues::vewIssuesColumnClick(int32_t column) {
  if (column < 0) return;
  vewIssues->Columns()->SortByColumn(column, TQelSortOrder::Ascending);
  UpdateControls();
}

void TfmeIssues::vewIssuesStateClick() {
  TInput* input = GetFocusedInput();
  // An issue row has no state to toggle, so a click there changes nothing.
  if (!input) return;
  if (rows_.IsExpanded(input)) {
    Collapse(input);
  } else {
    Expand(input);
  }
  // Expanding or collapsing only records the input; its issue rows appear or vanish when the rows
  // are rebuilt.
  UpdateControls();
}
