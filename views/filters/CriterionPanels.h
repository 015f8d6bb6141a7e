#pragma once

// The controls the criterion frame and the "Filter Properties" dialog share:
// the alias choice, the values list with its ticks, tool bar and popup, and
// the include or exclude style. The panel shows a TCriterionEditor and
// forwards the user's acts to it; the owner supplies what differs (the answer
// to the alias choice, "Display Known"). Main thread only.

#include <functional>
#include <memory>

#include <QWidget>

class QAction;
class QMenu;
class QToolButton;
class TCriterionEditor;
class TQelCheckBox;
class TQelComboBox;
class TQelImageList;
class TQelRadioButton;
class TQelView;

class TCriterionPanel : public QWidget {
  Q_OBJECT
 public:
  // `editor` must outlive the panel. With `display_known` the tool bar has
  // "Display Known"; without it a separator stands before "All".
  TCriterionPanel(TCriterionEditor& editor, bool display_known, QWidget* parent = nullptr);
  ~TCriterionPanel() override;

  // The drop-down's items, "Aliases" and the style from the editor.
  void LoadFromEditor();
  // Row count, column width, enabled states and repaint.
  void UpdateControls();
  // The captions of the style buttons (the wizard's import copy is shorter).
  void SetStyleCaptions(const QString& include, const QString& exclude);
  // The drilldown images the drop-down draws; borrowed, none: no images.
  void SetImages(const std::vector<QPixmap>* images);

  // The answer to "Aliases" or a drop-down change, run after the editor took
  // the new choice; then the panel refreshes.
  std::function<void()> OnAliasesChange;
  // "Display Known" pressed; then the panel refreshes.
  std::function<void()> OnDisplayKnown;
  // After every refresh: the page holding the panel refreshes.
  std::function<void()> OnChanged;

  QWidget* pnlAliases;
  TQelCheckBox* chkAliases;
  TQelComboBox* cboAliases;
  QWidget* tbSelect;
  QToolButton* btnAdd;
  QToolButton* btnEdit;
  QToolButton* btnDelete;
  QToolButton* btnDisplayPrevious;  // none without "Display Known"
  QToolButton* btnAll;
  QToolButton* btnClear;
  QToolButton* btnInvert;
  TQelView* vewSelect;
  QMenu* pmSelect;
  QAction* mnuAdd;
  QAction* mnuEdit;
  QAction* mnuDelete;
  QWidget* pnlStyle;
  TQelRadioButton* rbInclude;
  TQelRadioButton* rbExclude;

  // The commands, as the buttons run them (tests call them too).
  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildAliases();
  void BuildToolBar(bool display_known);
  void BuildList();
  void BuildStyle();
  void Refresh();
  void AliasesClick();
  void StyleClick();
  void DisplayKnownClick();
  void AllClick();
  void ClearClick();
  void InvertClick();
  void UpdateStyleFonts();
  void UpdateLayout();

  TCriterionEditor& editor_;
  std::unique_ptr<TQelImageList> states_;
  bool refreshing_ = false;
};
