/*
 * Builds the modal editors for lists, for name and value tables and for single texts. The list
 * dialog shows its rows through order_, which maps a shown row to a data row, so handlers pass a
 * shown row through RowAt before they call the virtual methods that read or edit data. Refresh has
 * to follow a change in the number of rows, since it rebuilds that map. The table dialogs supply
 * NameOf, ValueOf and TakeValue and edit one row at a time in a TdlgField. Command handlers run
 * inside GuardQtCall.
 */
#include "loader/forms/EditDialogs.h"

#include <algorithm>
#include <limits>

#include <QAction>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "loader/forms/LoaderFormRules.h"

namespace loader_forms {

namespace {

QAction* MakeEditListAction(QWidget& owner, const char* name, const QString& text,
                            const QKeySequence& key) {
  // The owner is the action's parent and so deletes it. Adding the action to the owner as well
  // lets its key work anywhere in that window, not only on the toolbar.
  auto* action = new QAction(text, &owner);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  owner.addAction(action);
  return action;
}

// Texts that both read as integers compare as numbers, others as text.
bool EditListCellBefore(const std::string& a, const std::string& b) {
  // The lowest integer marks text that is no number, so a cell with just that value is compared as
  // text. As numbers 9 comes before 10; as text "10" would come before "9".
  constexpr int32_t kNoNumber = std::numeric_limits<int32_t>::min();
  const int32_t x = StringToIntegerDefault(a, kNoNumber);
  const int32_t y = StringToIntegerDefault(b, kNoNumber);
  if (x != kNoNumber && y != kNoNumber) return x < y;
  return a < b;
}

}  // namespace

TdlgEdit::TdlgEdit(QWidget* parent) : TdlgParent(parent) {
  setObjectName(QStringLiteral("dlgEdit"));
  setWindowTitle(QStringLiteral("Edit"));
  tbValues = new QToolBar(pnlClient);
  tbValues->setObjectName(QStringLiteral("tbValues"));
  tbValues->setAccessibleName(QStringLiteral("Values commands"));
  vewValues = new TQelView(pnlClient);
  vewValues->setObjectName(QStringLiteral("vewValues"));
  vewValues->setAccessibleName(QStringLiteral("Values"));
  vewValues->setFocusPolicy(Qt::StrongFocus);
  vewValues->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll values sideways"));
  vewValues->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll values"));
  vewValues->SetMultiSelect(true);
  pmValues = new QMenu(this);
  pmValues->setObjectName(QStringLiteral("pmValues"));
  actAdd = MakeEditListAction(*this, "actAdd", QStringLiteral("Add"), QKeySequence(Qt::Key_Insert));
  actEdit = MakeEditListAction(*this, "actEdit", QStringLiteral("Edit"), QKeySequence(Qt::Key_F2));
  actDelete = MakeEditListAction(*this, "actDelete", QStringLiteral("Delete"),
                                 QKeySequence(Qt::Key_Delete));
  actCopy = MakeEditListAction(*this, "actCopy", QStringLiteral("Copy"), QKeySequence::Copy);
  actPaste = MakeEditListAction(*this, "actPaste", QStringLiteral("Paste"), QKeySequence::Paste);
  // Toolbar and menu share the same action objects, so hiding or disabling one takes effect in
  // both.
  for (QAction* action : {actAdd, actEdit, actDelete, actCopy, actPaste}) {
    tbValues->addAction(action);
    pmValues->addAction(action);
  }
  vewValues->SetPopupMenu(pmValues);
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tbValues);
  layout->addWidget(vewValues, 1);
  // A default heading, which a derived constructor may replace. At least one column has to exist,
  // because Refresh writes the total into the footer of column 0.
  SetColumns({"Values"});
  connect(actAdd, &QAction::triggered, this, [this] {
    // The handler refreshes after the virtual call, so an override of AddItem need only change the
    // data. DeleteItem below works the same way.
    GuardQtCall("TdlgEdit.AddItem", [this] {
      AddItem();
      Refresh();
    });
  });
  connect(actEdit, &QAction::triggered, this,
          [this] { GuardQtCall("TdlgEdit.EditItem", [this] { EditFocusedRow(); }); });
  connect(actDelete, &QAction::triggered, this, [this] {
    GuardQtCall("TdlgEdit.DeleteItem", [this] {
      DeleteItem();
      Refresh();
    });
  });
  connect(actCopy, &QAction::triggered, this,
          [this] { GuardQtCall("TdlgEdit.CopyToClipboard", [this] { CopyToClipboard(); }); });
  connect(actPaste, &QAction::triggered, this,
          [this] { GuardQtCall("TdlgEdit.PasteFromClipboard", [this] { PasteFromClipboard(); }); });
  // The view asks for its rows through this callback, with the shown row number. The captions are
  // markup, hence CellMarkup rather than the plain CellText.
  vewValues->OnData = [this](TQelView*, int32_t shown, TQelItem& item) {
    const int32_t row = RowAt(shown);
    for (int32_t column = 0; column < vewValues->Columns()->Count(); ++column) {
      item.Captions()->Add(CellMarkup(row, column));
    }
  };
  vewValues->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdlgEdit.vewValuesDblClick", [this] { EditFocusedRow(); });
  };
  vewValues->OnLink = [this](TQelView*, int32_t shown, const std::string&) {
    GuardQtCall("TdlgEdit.vewValuesLink", [this, shown] {
      // The link may be on a row other than the current one, and EditFocusedRow works on the
      // current row, so the index has to move first.
      vewValues->SetItemIndex(shown);
      EditFocusedRow();
    });
  };
  vewValues->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    GuardQtCall("TdlgEdit.vewValuesColumnClick",
                [this, view, column] { SortByColumn(view->Columns()->IndexOf(column)); });
  };
  resize(420, 460);
}

bool TdlgEdit::Execute() {
  // The constructor does not fill the list, so rows given to the dialog after it was built first
  // appear here.
  Refresh();
  vewValues->SetTopRow(0);
  vewValues->setFocus();
  return TdlgParent::Execute();
}

// False means that nothing changed, and EditFocusedRow then skips the refresh. A derived dialog
// that edits its rows returns true after a change.
bool TdlgEdit::EditItem(int32_t) { return false; }

std::string TdlgEdit::GetItemText(int32_t row) const { return CellText(row, 0); }

// Pasted pieces are dropped unless a derived dialog overrides this.
void TdlgEdit::AddText(const std::string&) {}

// Copies the selected rows in the order shown, not in data order. With no selection, all the rows
// are copied.
void TdlgEdit::CopyToClipboard() {
  std::vector<std::string> texts;
  for (int32_t shown = 0; shown < vewValues->ItemCount(); ++shown) {
    if (vewValues->IsSelected(shown)) texts.push_back(GetItemText(RowAt(shown)));
  }
  if (texts.empty()) {
    for (int32_t shown = 0; shown < vewValues->ItemCount(); ++shown) {
      texts.push_back(GetItemText(RowAt(shown)));
    }
  }
  // An empty list leaves the clipboard as it was instead of overwriting it with nothing.
  if (texts.empty()) return;
  QGuiApplication::clipboard()->setText(ToQString(JoinCopiedRows(texts)));
}

void TdlgEdit::PasteFromClipboard() {
  for (const std::string& piece :
       SplitPastedText(ToStdString(QGuiApplication::clipboard()->text()))) {
    AddText(piece);
  }
  // One refresh serves all the pieces, since order_ is rebuilt from the final row count.
  Refresh();
}

void TdlgEdit::Refresh() {
  const int32_t count = RowCount();
  // The map is rebuilt only when the number of rows changes. After a deletion from three rows, an
  // old order of 2, 0, 1 would still point at row 2, which is gone. After a plain edit the order
  // stays, so the edited row keeps its place even if its value would now sort elsewhere.
  if (static_cast<int32_t>(order_.size()) != count) {
    order_.resize(static_cast<std::size_t>(count));
    for (int32_t row = 0; row < count; ++row) order_[static_cast<std::size_t>(row)] = row;
    const int32_t sorted = vewValues->Columns()->SortColumn();
    // The rebuilt map is in data order, so the sort in force is applied again; a negative column
    // means that there is none.
    if (sorted >= 0) SortByColumn(sorted);
  }
  vewValues->Columns()->GetColumn(0)->Footer = "Total: " + IntegerToString(count);
  vewValues->SetItemCount(count);
  // If the current row is no longer valid, the first takes its place, so the Edit command has a
  // row to work on.
  if (count > 0 && !vewValues->ValidRow(vewValues->ItemIndex())) vewValues->SetItemIndex(0);
  vewValues->UpdateScrollBars();
  vewValues->viewport()->update();
}

// A number outside the map comes back unchanged, so -1 stays -1 and callers must check the range
// where it matters.
int32_t TdlgEdit::RowAt(int32_t shown) const {
  return shown >= 0 && shown < static_cast<int32_t>(order_.size())
             ? order_[static_cast<std::size_t>(shown)]
             : shown;
}

// The list of headings must not be empty, as the total goes into the footer of the first column.
void TdlgEdit::SetColumns(const std::vector<std::string>& headers) {
  TQelColumns& columns = *vewValues->Columns();
  columns.Clear();
  for (const std::string& header : headers) {
    TQelColumn* column = columns.AddColumn();
    column->Header = header;
    column->Width = 180;
  }
  columns.GetColumn(0)->Footer = "Total: 0";
}

std::string TdlgEdit::CellText(int32_t, int32_t) const { return {}; }

std::string TdlgEdit::CellMarkup(int32_t row, int32_t column) const {
  // Cells are drawn as markup, so the text is encoded: a "<" in a value then shows as a character
  // and does not open a tag.
  return EncodeHTML(CellText(row, column));
}

// Edit is the one command left. The others are disabled as well as hidden, so their keys do
// nothing either.
void TdlgEdit::HideListCommands() {
  for (QAction* action : {actAdd, actDelete, actCopy, actPaste}) {
    action->setVisible(false);
    action->setEnabled(false);
  }
}

void TdlgEdit::EditFocusedRow() {
  const int32_t shown = vewValues->ItemIndex();
  // An empty list has no valid row, so the key, a double click or the toolbar then does nothing.
  if (!vewValues->ValidRow(shown)) return;
  if (EditItem(RowAt(shown))) Refresh();
}

// Sorts the map and leaves the data rows where they are, always in ascending order, so a second
// click on the same heading does not reverse it.
void TdlgEdit::SortByColumn(int32_t column) {
  if (column < 0) return;
  vewValues->Columns()->SortByColumn(column, TQelSortOrder::Ascending);
  // A stable sort keeps rows with equal cells in their previous order: sorting by the second
  // column and then by the first orders ties by the second. Plain cell text is compared, so tags
  // added by CellMarkup play no part.
  std::stable_sort(order_.begin(), order_.end(), [this, column](int32_t a, int32_t b) {
    return EditListCellBefore(CellText(a, column), CellText(b, column));
  });
  vewValues->viewport()->update();
}

TdlgNamedValues::TdlgNamedValues(QWidget* parent, const std::string& caption,
                                 const std::string& value_header)
    : TdlgEdit(parent) {
  setWindowTitle(ToQString(caption));
  SetColumns({"Field", value_header});
  // The set of rows is fixed in these dialogs, so only the values can change.
  HideListCommands();
  // Tall enough for the 22 index rows without scrolling.
  resize(440, 600);
}

bool TdlgNamedValues::EditItem(int32_t row) {
  TLifePtr<TdlgField> editor = CreateInitialised<TdlgField>(this);
  editor->SetProperty(NameOf(row), ValueOf(row));
  // On Cancel nothing is written, and the false result spares the list a refresh.
  if (!editor->Execute()) return false;
  TakeValue(row, editor->Value());
  return true;
}

// Copying takes the values alone, without the names beside them.
std::string TdlgNamedValues::GetItemText(int32_t row) const { return ValueOf(row); }

std::string TdlgNamedValues::CellText(int32_t row, int32_t column) const {
  return column == 0 ? NameOf(row) : ValueOf(row);
}

std::string TdlgNamedValues::CellMarkup(int32_t row, int32_t column) const {
  if (column == 0) return EncodeHTML(NameOf(row));
  // The link lets a click on the value open the editor through OnLink. Only the value is encoded,
  // as the tags around it must stay markup.
  return "<b><a Edit>" + EncodeHTML(ValueOf(row)) + "</a></b>";
}

// Indices is set after the base constructor has run. That works because the constructors below it
// ask for no rows; the first Refresh comes with Execute.
TdlgIndices::TdlgIndices(QWidget* parent)
    : TdlgNamedValues(parent, "Index Editor", "Index"), Indices(UnmappedIndices()) {
  setObjectName(QStringLiteral("dlgIndices"));
}

std::string TdlgIndices::NameOf(int32_t row) const { return std::string(IndexAttributeName(row)); }

std::string TdlgIndices::ValueOf(int32_t row) const {
  // The row is not checked here. It comes from order_, so RowCount must not exceed the size of the
  // array.
  return IntegerToString(Indices[static_cast<std::size_t>(row)]);
}

void TdlgIndices::TakeValue(int32_t row, const std::string& text) {
  // The typed text is converted, not kept, so the list afterwards shows the stored number.
  Indices[static_cast<std::size_t>(row)] = IndexOfText(text);
}

TdlgFields::TdlgFields(QWidget* parent) : TdlgNamedValues(parent, "Field Editor", "Field Name") {
  setObjectName(QStringLiteral("dlgFields"));
}

std::string TdlgFields::NameOf(int32_t row) const {
  // There may be fewer labels than values: a row past the labels gets an empty name. The values
  // are read without such a test, so the row has to exist there.
  return static_cast<std::size_t>(row) < Labels.size() ? Labels[static_cast<std::size_t>(row)]
                                                       : std::string();
}

std::string TdlgFields::ValueOf(int32_t row) const { return Values[static_cast<std::size_t>(row)]; }

void TdlgFields::TakeValue(int32_t row, const std::string& text) {
  Values[static_cast<std::size_t>(row)] = text;
}

TdlgField::TdlgField(QWidget* parent) : TdlgParent(parent) {
  setObjectName(QStringLiteral("dlgField"));
  setWindowTitle(QStringLiteral("Property Editor"));
  lblProperty = new QLabel(QStringLiteral("Property:"), pnlClient);
  lblLastValue = new QLabel(QStringLiteral("Last Value:"), pnlClient);
  lblNewValue = new QLabel(QStringLiteral("New Value:"), pnlClient);
  edtKey = new QLineEdit(pnlClient);
  edtLast = new QLineEdit(pnlClient);
  edtValue = new QLineEdit(pnlClient);
  const struct {
    QLabel* label;
    QLineEdit* edit;
    const char* name;
  } rows[] = {{lblProperty, edtKey, "edtKey"},
              {lblLastValue, edtLast, "edtLast"},
              {lblNewValue, edtValue, "edtValue"}};
  auto* layout = new QGridLayout(pnlClient);
  int line = 0;
  for (const auto& row : rows) {
    row.edit->setObjectName(QString::fromLatin1(row.name));
    // The last character is cut off, so "New Value:" is announced as "New Value".
    row.edit->setAccessibleName(row.label->text().chopped(1));
    row.label->setBuddy(row.edit);
    layout->addWidget(row.label, line, 0);
    layout->addWidget(row.edit, line, 1);
    ++line;
  }
  edtKey->setReadOnly(true);
  edtLast->setReadOnly(true);
  // The chain starts at the one field that can be edited, so Tab leads from it to the buttons
  // before the read-only fields. Each call builds on the one before, so their order matters.
  setTabOrder(edtValue, btnOk);
  setTabOrder(btnOk, btnCancel);
  setTabOrder(btnCancel, edtKey);
  setTabOrder(edtKey, edtLast);
  resize(360, 150);
}

void TdlgField::SetProperty(const std::string& key, const std::string& last) {
  edtKey->setText(ToQString(key));
  edtLast->setText(ToQString(last));
  // The new value starts as the old one, so OK without typing hands the same text back.
  edtValue->setText(ToQString(last));
}

std::string TdlgField::Value() const { return ToStdString(edtValue->text()); }

bool TdlgField::Execute() {
  edtValue->setFocus();
  // With the text selected, typing replaces the old value at once.
  edtValue->selectAll();
  return TdlgParent::Execute();
}

TdlgSeparator::TdlgSeparator(QWidget* parent) : TdlgParent(parent) {
  setObjectName(QStringLiteral("dlgSeparator"));
  setWindowTitle(QStringLiteral("Format Separator Entry"));
  lblPrompt = new QLabel(
      QStringLiteral("Enter the desired separator String in the text entry below:"), pnlClient);
  lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
  edtSepDlg = new QLineEdit(pnlClient);
  edtSepDlg->setObjectName(QStringLiteral("edtSepDlg"));
  edtSepDlg->setAccessibleName(QStringLiteral("Separator"));
  lblPrompt->setBuddy(edtSepDlg);
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(lblPrompt);
  layout->addWidget(edtSepDlg);
  // The separator's text is kept or dropped before the dialog ends.
  disconnect(btnOk, nullptr, this, nullptr);
  // Null for signal and slot removes all the connections from the button to this dialog. A base
  // class handler left in place could end the dialog before text_ is set.
  disconnect(btnCancel, nullptr, this, nullptr);
  connect(btnOk, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgSeparator.btnOkClick", [this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgSeparator.btnCancelClick", [this] { btnCancelClick(); }); });
  resize(380, 120);
}

void TdlgSeparator::btnOkClick() {
  // The text is stored before done() ends the dialog, so it is ready when Execute returns. An
  // empty entry is accepted as it is.
  text_ = ToStdString(edtSepDlg->text());
  done(static_cast<int>(TModalResult::OK));
}

void TdlgSeparator::btnCancelClick() {
  // Text kept from an earlier OK is dropped, so a cancelled dialog does not return it.
  text_.clear();
  done(static_cast<int>(TModalResult::Cancel));
}

}  // namespace loader_forms
