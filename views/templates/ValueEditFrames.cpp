/*
 * Lets the user edit a list of texts in a one-column view, with a tool bar and a popup menu
 * leading to the same virtual operations. The texts live in values_, and the view fetches its
 * captions through OnData, so a row number is an index into values_ and stands for another text
 * once the list is sorted or shortened. An operation answers true to have its caller run
 * UpdateControls, which sorts, sets the row count and refreshes the buttons.
 */
#include "views/templates/ValueEditFrames.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/RowFinders.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Metrics.h"
#include "views/filters/NameDialogs.h"
#include "views/filters/ScrollBarNames.h"
#include "views/filters/ToolBarActions.h"
#include "views/templates/ListCommands.h"

namespace {

// TColor keeps blue in its high byte: 0xFF is blue 255, followed by green 0xF0 and red 0xF0, 240
// each.
constexpr TColor kValueEditOddRow = 0xFFF0F0;  // RGB 240, 240, 255

}  // namespace

TfmeEdit::TfmeEdit(QWidget* parent)
    : TfmeTallador(parent),
      vewValues(new TQelView(this)),
      tbValues(new QToolBar(this)),
      pmValues(new QMenu(this)) {
  setObjectName(QStringLiteral("fmeEdit"));
  tbValues->setObjectName(QStringLiteral("tbValues"));
  tbValues->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A pointer to a virtual member dispatches on the real object, so a button reaches the operation
  // as a derived editor refines it. `refresh` is false for Copy alone, which leaves the list as it
  // was.
  const auto tool = [this](const char* name, const char* caption, bool (TfmeEdit::*operation)(),
                           bool refresh) {
    return AddToolBarAction(*tbValues, name, caption, [this, operation, refresh] {
      if ((this->*operation)() && refresh) UpdateControls();
    });
  };
  btnAdd = tool("btnAdd", "Add", &TfmeEdit::AddValue, true);
  btnEdit = tool("btnEdit", "Edit", &TfmeEdit::EditFocused, true);
  btnDelete = tool("btnDelete", "Delete", &TfmeEdit::DeleteSelected, true);
  btnCopy = tool("btnCopy", "Copy", &TfmeEdit::CopyValues, false);
  btnPaste = tool("btnPaste", "Paste", &TfmeEdit::PasteValues, true);

  pmValues->setObjectName(QStringLiteral("pmValues"));
  mnuAdd =
      AddMenuCommand("mnuAdd", "&Add", QKeySequence(Qt::Key_Insert), &TfmeEdit::AddValue, true);
  mnuEdit =
      AddMenuCommand("mnuEdit", "&Edit", QKeySequence(Qt::Key_F2), &TfmeEdit::EditFocused, true);
  mnuDelete = AddMenuCommand("mnuDelete", "&Delete", QKeySequence(Qt::Key_Delete),
                             &TfmeEdit::DeleteSelected, true);
  pmValues->addSeparator();
  mnuCopy = AddMenuCommand("mnuCopy", "&Copy", QKeySequence(QKeySequence::Copy),
                           &TfmeEdit::CopyValues, false);
  mnuPaste = AddMenuCommand("mnuPaste", "&Paste", QKeySequence(QKeySequence::Paste),
                            &TfmeEdit::PasteValues, true);
  connect(pmValues, &QMenu::aboutToShow, this,
          [this] { GuardQtCall("TfmeEdit.pmValuesPopup", [this] { pmValuesPopup(); }); });

  SetupView();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(tbValues);
  layout->addWidget(vewValues, 1);
  setFocusProxy(vewValues);
}

QAction* TfmeEdit::AddMenuCommand(const char* name, const char* caption, const QKeySequence& keys,
                                  bool (TfmeEdit::*operation)(), bool refresh) {
  return AddListMenuCommand(*this, *pmValues, name, caption, keys, [this, operation, refresh] {
    if ((this->*operation)() && refresh) UpdateControls();
  });
}

void TfmeEdit::SetupView() {
  vewValues->setObjectName(QStringLiteral("vewValues"));
  vewValues->setAccessibleName(QStringLiteral("Values"));
  vewValues->setFocusPolicy(Qt::StrongFocus);
  NameScrollBars(*vewValues, "Values");
  vewValues->SetMultiSelect(true);
  TQelColumn* column = vewValues->Columns()->AddColumn();
  column->Header = "Values";
  column->Width = 240;
  vewValues->SetPopupMenu(pmValues);
  // Encoded, so that a value such as "a<b" is not taken for markup. Row 0 has the window colour,
  // row 1 the tint, row 2 the window colour again.
  vewValues->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    if (!values_.ValidRow(row)) return;
    item.Captions()->Add(EncodeHTML(values_.Value(row)));
    item.Color = row % 2 == 0 ? clWindow : kValueEditOddRow;
  };
  // `row` is handed to the search and then overwritten with its result, negative when no text
  // matches.
  vewValues->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    row = FindRowStartingWith(values_.Count(), text, row,
                              [this](int32_t i) -> std::string_view { return values_.Value(i); });
    return row >= 0;
  };
  // SortByColumn works on the header's state; values_ itself is put in order by UpdateControls,
  // which reads that state back.
  vewValues->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    GuardQtCall("TfmeEdit.vewValuesColumnClick", [this, view, column] {
      view->Columns()->SortByColumn(view->Columns()->IndexOf(column), TQelSortOrder::Ascending);
      UpdateControls();
    });
  };
  vewValues->OnDblClick = [this](TQelView*) {
    RunValueCommand("TfmeEdit.vewValuesDblClick", &TfmeEdit::EditFocused, true);
  };
  vewValues->SetOnSelect([this](TQelView*, int32_t) { UpdateButtons(); });
}

void TfmeEdit::RunValueCommand(const char* where, bool (TfmeEdit::*operation)(), bool refresh) {
  GuardQtCall(where, [this, operation, refresh] {
    if ((this->*operation)() && refresh) UpdateControls();
  });
}

// Sorting comes before the repaint, and the item count before the scroll bars that depend on it.
// While a sort is on, each refresh moves a text just added or edited to its place; otherwise the
// list's own order stays.
void TfmeEdit::UpdateControls() {
  TQelColumns& columns = *vewValues->Columns();
  if (columns.SortColumn() == 0) values_.Sort(columns.SortDirection());
  columns.GetColumn(0)->Footer = "Total: " + FormatCount(values_.Count());
  vewValues->SetItemCount(values_.Count());
  vewValues->UpdateScrollBars();
  vewValues->viewport()->update();
  UpdateButtons();
}

void TfmeEdit::UpdateButtons() {
  // The focused row may lie outside the list, as when the list is empty; ValidRow turns that into
  // disabled Edit and Delete buttons.
  const bool focused = values_.ValidRow(vewValues->ItemIndex());
  btnAdd->setEnabled(true);
  btnCopy->setEnabled(true);
  btnEdit->setEnabled(focused);
  btnDelete->setEnabled(focused);
  btnPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
}

// The buttons are brought up to date first because the menu copies their state. This also looks at
// the clipboard anew, which another program may have filled since the last update.
void TfmeEdit::pmValuesPopup() {
  UpdateButtons();
  mnuAdd->setEnabled(btnAdd->isEnabled());
  mnuEdit->setEnabled(btnEdit->isEnabled());
  mnuDelete->setEnabled(btnDelete->isEnabled());
  mnuCopy->setEnabled(btnCopy->isEnabled());
  mnuPaste->setEnabled(btnPaste->isEnabled());
}

std::vector<int32_t> TfmeEdit::SelectedRows() const {
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < values_.Count(); ++row) {
    if (vewValues->IsSelected(row)) rows.push_back(row);
  }
  return rows;
}

// `text` is both the text offered and the result; Cancel leaves it untouched. The prompt is the
// column's header, so an editor that renames the column changes the prompt with it.
bool TfmeEdit::AskValue(int32_t help_topic, std::string& text) {
  TLifePtr<TdlgName> dialog = CreateInitialised<TdlgName>(this);
  dialog->SetPrompt(vewValues->Columns()->GetColumn(0)->Header);
  dialog->SetName(text);
  if (help_topic > 0) dialog->setProperty(kHelpContextProperty, help_topic);
  if (!dialog->Execute()) return false;
  text = dialog->GetName();
  return true;
}

bool TfmeEdit::AskAcceptableValue(int32_t help_topic, std::string& text) {
  for (;;) {
    if (!AskValue(help_topic, text)) return false;
    // An empty text leaves the loop unjudged; AddText and EditFocused turn it down themselves,
    // without a message.
    if (text.empty()) return true;
    const std::string problem = ValueProblem(text);
    if (problem.empty()) return true;
    ShowInformation(problem, 0);
  }
}

bool TfmeEdit::AddValue() {
  std::string text;
  if (!AskAcceptableValue(AddHelpTopic, text)) return false;
  return AddText(text);
}

bool TfmeEdit::AddText(std::string_view text) {
  if (text.empty()) return false;
  std::string refusal = ValueProblem(text);
  // The list's duplicate rule is asked only when ValueProblem has no objection, so a single
  // message is shown.
  if (refusal.empty()) refusal = values_.Add(text);
  if (refusal.empty()) return true;
  ShowInformation(refusal, 0);
  return false;
}

bool TfmeEdit::EditFocused() {
  const int32_t row = vewValues->ItemIndex();
  if (!values_.ValidRow(row)) return false;
  std::string text = values_.Value(row);
  if (!AskAcceptableValue(EditHelpTopic, text) || text.empty()) return false;
  const std::string refusal = values_.Edit(row, text);
  if (!refusal.empty()) ShowInformation(refusal, 0);
  return true;
}

bool TfmeEdit::DeleteSelected() {
  std::vector<int32_t> rows = SelectedRows();
  if (rows.empty()) return false;
  values_.Delete(std::move(rows));
  // The selection goes by row number, so marks left in place would now sit on the texts that moved
  // up.
  vewValues->ClearSelection(true);
  return true;
}

bool TfmeEdit::CopyValues() {
  SetBusy(true);
  // With nothing selected the rows are empty, which CopyText takes as the whole list. An empty
  // list gives an empty text, and the clipboard then keeps what it held.
  const std::string text = values_.CopyText(SelectedRows());
  if (!text.empty()) QApplication::clipboard()->setText(ToQString(text));
  SetBusy(false);
  return !text.empty();
}

bool TfmeEdit::PasteValues() {
  const QString text = QApplication::clipboard()->text();
  if (text.isEmpty()) return false;
  SetBusy(true);
  values_.Paste(ToStdString(text));
  SetBusy(false);
  return true;
}
