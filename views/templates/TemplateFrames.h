#pragma once

// TfmeTemplate: the element tree of one template as an indented list
// ("Element", "Description"): drilldowns on a pale blue, disabled elements
// in grey, a collapse box on each drilldown with children (a click or the
// space bar toggles it, "+" expands and "-" collapses). Elements are added,
// inserted, edited, deleted, cut, copied and pasted through the tree's
// rules (TemplateTrees.h) and reordered by dragging. Each operation answers
// whether it changed the tree; the owner refreshes then. The popup
// ("Drilldown", "Detail", "Edit" F2, "Delete" Del, "Cut" Ctrl+X, "Copy"
// Ctrl+C, "Paste" Ctrl+V) offers what the task pad offers. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"
#include "views/templates/ElementDialogs.h"
#include "views/templates/TemplateTrees.h"

class QAction;
class QMenu;
class TAdvClassInfo;
class TElement;
class TQelImageList;
class TQelView;
class TTemplate;

class TfmeTemplate : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeTemplate(QWidget* parent = nullptr);
  ~TfmeTemplate() override;

  // Borrowed; a different template empties the rows until the next refresh.
  void SetTemplate(TTemplate* template_);
  TTemplate* Template() const { return template_; }
  // What the element dialogs choose from.
  void SetSources(const TElementSources& sources) { sources_ = sources; }
  const TElementSources& Sources() const { return sources_; }
  TElementClipboard& Clipboard() { return clipboard_; }

  // The rows flattened again, then laid out.
  void UpdateControls() override;
  // The two columns sized to their contents; "Element" takes the rest.
  void UpdateLayout() override;

  // The dialog of the element's class; false for none or on Cancel.
  virtual bool EditElement(TElement* element);
  // A new element of the class below the focused drilldown, kept on OK.
  virtual bool AddChild(const TAdvClassInfo& element_class);
  bool AddDetail();
  bool AddDrilldown();
  // A new detail before the focused element, kept on OK.
  virtual bool InsertDetail();
  virtual bool EditSelected();
  // Asks, then removes the focused element with all below it.
  virtual bool DeleteSelected();
  virtual bool CutSelected();
  virtual bool CopySelected();
  virtual bool PasteIntoSelected();
  // The element at the focused row; none.
  TElement* GetSelected() const;
  const std::vector<TElement*>& Rows() const { return rows_; }
  // Toggles the collapse box of the row's drilldown; false when it has none.
  bool ToggleRow(int32_t row);
  // The drop of the focused row's element on the row's; false when refused.
  bool DropOnRow(int32_t row);

  // The popup's items enabled as the task pad offers them (their keys
  // follow); `available` false disables them all.
  void UpdateCommands(bool available = true);

  // Tells the owner that the frame changed the tree by itself (a collapse
  // box, a drop), after its own refresh.
  std::function<void()> OnChanged;

  TQelView* vewElements;
  QMenu* pmElements;
  QAction* mnuDrilldown;
  QAction* mnuAdd;
  QAction* mnuEdit;
  QAction* mnuDelete;
  QAction* mnuCut;
  QAction* mnuCopy;
  QAction* mnuPaste;

 private:
  void SetupView();
  void BuildPopup();
  int32_t RowAt(QPoint point) const;
  void Changed();

  TTemplate* template_ = nullptr;
  TElementSources sources_;
  std::vector<TElement*> rows_;
  TElementClipboard clipboard_;
  std::unique_ptr<TQelImageList> states_;
};
