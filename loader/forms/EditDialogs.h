#pragma once

// The small dialogs the loader frames open: the list editor TdlgEdit and its
// index and field editors, the property editor of one value, and the entry
// of an other separator. Each edits what its owner gives it; the owner takes
// the result back after a true Execute. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "loader/IndexFormats.h"
#include "loader/forms/LoaderFormBases.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class TQelView;

namespace loader_forms {

// A list of values with a tool bar and a popup menu: Add (Insert), Edit
// (F2, double-click, a row's link), Delete (Delete), Copy (Ctrl+C), Paste
// (Ctrl+V). A click on a column header sorts the rows by it. Descendants
// give the rows and what the commands do.
class TdlgEdit : public TdlgParent {
 public:
  explicit TdlgEdit(QWidget* parent = nullptr);

  // The rows refreshed, then the base.
  bool Execute() override;
  virtual void AddItem() {}
  virtual void DeleteItem() {}
  // Edits a row (of the descendant's own order); true when something
  // changed, which refreshes the list.
  virtual bool EditItem(int32_t row);
  // A row's text as copied.
  virtual std::string GetItemText(int32_t row) const;
  // Takes one pasted piece.
  virtual void AddText(const std::string& text);
  // The texts of the selected rows, or of all rows when none is selected,
  // each followed by a line feed; nothing when there are none.
  void CopyToClipboard();
  // Every non-empty piece of the clipboard's text (split at line ends,
  // blanks and commas) to AddText.
  void PasteFromClipboard();
  // Shows the rows anew (count, cells, footer).
  void Refresh();
  // The descendant's row shown at a place of the list (its sorted order).
  int32_t RowAt(int32_t shown) const;

  TQelView* vewValues;
  QToolBar* tbValues;
  QMenu* pmValues;
  QAction* actAdd;
  QAction* actEdit;
  QAction* actDelete;
  QAction* actCopy;
  QAction* actPaste;

 protected:
  // Replaces the columns by these headers.
  void SetColumns(const std::vector<std::string>& headers);
  virtual int32_t RowCount() const { return 0; }
  // A cell's plain text (what sorting compares) and its markup (escaped
  // plain text unless overridden).
  virtual std::string CellText(int32_t row, int32_t column) const;
  virtual std::string CellMarkup(int32_t row, int32_t column) const;
  // Hides Add, Delete, Copy and Paste (editors of a fixed set of rows).
  void HideListCommands();

 private:
  void EditFocusedRow();
  void SortByColumn(int32_t column);
  std::vector<int32_t> order_;
};

// Editors of named values: the name in the first column, the value as a
// bold link in the second; editing a row opens the property editor.
class TdlgNamedValues : public TdlgEdit {
 public:
  TdlgNamedValues(QWidget* parent, const std::string& caption, const std::string& value_header);

  bool EditItem(int32_t row) override;
  std::string GetItemText(int32_t row) const override;

 protected:
  virtual std::string NameOf(int32_t row) const = 0;
  virtual std::string ValueOf(int32_t row) const = 0;
  virtual void TakeValue(int32_t row, const std::string& text) = 0;
  std::string CellText(int32_t row, int32_t column) const override;
  std::string CellMarkup(int32_t row, int32_t column) const override;
};

// The 22 field indexes; a value that is not an integer becomes -1.
class TdlgIndices : public TdlgNamedValues {
 public:
  explicit TdlgIndices(QWidget* parent = nullptr);
  TIndexTable Indices;

 protected:
  int32_t RowCount() const override { return kIndexAttributeCount; }
  std::string NameOf(int32_t row) const override;
  std::string ValueOf(int32_t row) const override;
  void TakeValue(int32_t row, const std::string& text) override;
};

// Named fields (a table loader's column names), taken as typed.
class TdlgFields : public TdlgNamedValues {
 public:
  explicit TdlgFields(QWidget* parent = nullptr);
  // One label per value.
  std::vector<std::string> Labels;
  std::vector<std::string> Values;

 protected:
  int32_t RowCount() const override { return static_cast<int32_t>(Values.size()); }
  std::string NameOf(int32_t row) const override;
  std::string ValueOf(int32_t row) const override;
  void TakeValue(int32_t row, const std::string& text) override;
};

// One property: its key and last value read-only, the new value focused.
class TdlgField : public TdlgParent {
 public:
  explicit TdlgField(QWidget* parent = nullptr);
  // Shows the key and the last value, which is also the new value at first.
  void SetProperty(const std::string& key, const std::string& last);
  std::string Value() const;
  bool Execute() override;

  QLabel* lblProperty;
  QLabel* lblLastValue;
  QLabel* lblNewValue;
  QLineEdit* edtKey;
  QLineEdit* edtLast;
  QLineEdit* edtValue;
};

// The text of an other separator.
class TdlgSeparator : public TdlgParent {
 public:
  explicit TdlgSeparator(QWidget* parent = nullptr);
  // The text after OK; empty after Cancel.
  std::string Text() const { return text_; }
  void btnOkClick();
  void btnCancelClick();

  QLabel* lblPrompt;
  QLineEdit* edtSepDlg;

 private:
  std::string text_;
};

}  // namespace loader_forms
