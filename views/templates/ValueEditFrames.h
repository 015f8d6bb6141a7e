#pragma once

// TfmeEdit: the editor of a list of texts (names, masks, keywords): add,
// edit, delete, copy and paste, by the tool bar, the popup and their keys
// (Insert, F2, Del, Ctrl+C, Ctrl+V), with type-to-find and a header click
// that sorts. The texts are TValueList's rules. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Frames.h"
#include "views/templates/ValueLists.h"

class QAction;
class QMenu;
class QToolBar;
class TQelView;

class TfmeEdit : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeEdit(QWidget* parent = nullptr);

  TValueList& Values() { return values_; }
  const TValueList& Values() const { return values_; }

  // The help topics of the name dialogs of Add and Edit; 0 for none.
  int32_t AddHelpTopic = 0;
  int32_t EditHelpTopic = 0;

  // The operations of the buttons (the editors built on this frame refine
  // them); each answers whether the list changed (Copy whether it copied).
  virtual bool AddValue();
  virtual bool DeleteSelected();
  virtual bool EditFocused();
  virtual bool CopyValues();
  virtual bool PasteValues();
  // Adds the text, or tells that it exists already.
  virtual bool AddText(std::string_view text);
  virtual void UpdateButtons();

  // Sorted when the header says so, the footer's total, the rows, the
  // buttons.
  void UpdateControls() override;
  // The selected rows in ascending order.
  std::vector<int32_t> SelectedRows() const;

  TQelView* vewValues;
  QToolBar* tbValues;
  QAction* btnAdd;
  QAction* btnEdit;
  QAction* btnDelete;
  QAction* btnCopy;
  QAction* btnPaste;
  QMenu* pmValues;
  QAction* mnuAdd;
  QAction* mnuEdit;
  QAction* mnuDelete;
  QAction* mnuCopy;
  QAction* mnuPaste;

 protected:
  // Why the text may not join the list ("" when it may): asked by Add and
  // Edit before the list's own rules.
  virtual std::string ValueProblem(std::string_view /*text*/) const { return {}; }

 private:
  // Runs the operation from a button, menu or key; refreshes when it
  // changed the list.
  void RunValueCommand(const char* where, bool (TfmeEdit::*operation)(), bool refresh);
  QAction* AddMenuCommand(const char* name, const char* caption, const QKeySequence& keys,
                          bool (TfmeEdit::*operation)(), bool refresh);
  void SetupView();
  // The "Name" dialog, prompted by the column's header; true after OK with
  // `text` the entered text.
  bool AskValue(int32_t help_topic, std::string& text);
  // AskValue until the text is empty or ValueProblem finds nothing: a
  // refused text is told and offered again, to be corrected rather than
  // typed anew. False on Cancel.
  bool AskAcceptableValue(int32_t help_topic, std::string& text);
  void pmValuesPopup();

  TValueList values_;
};
