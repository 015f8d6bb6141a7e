/*
 * Builds the controls for one criterion and keeps them in step with the editor, which holds the
 * state. A command changes the editor first; Refresh then sets the row count, enabled states and
 * column width and tells the owner through OnChanged. The list is given a count and callbacks
 * instead of rows, so it reads text and ticks from the editor as it draws. Refresh leaves the
 * drop-down's items, the "Aliases" tick and the style alone: LoadFromEditor copies those and has
 * to follow a load of the editor.
 */
#include "views/filters/CriterionPanels.h"

#include <algorithm>

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/CheckBoxes.h"
#include "controls/ComboBoxes.h"
#include "controls/ComboItems.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/filters/CheckStateImages.h"
#include "views/filters/CriterionEditors.h"
#include "views/filters/FilterButtons.h"
#include "views/filters/NameDialogs.h"

namespace {

// The pale background of odd rows.
constexpr TColor kCriterionOddRow = 0xFFF0F0;  // RGB 240, 240, 255
// The list column's width at the start and whenever there are no values, since there is then no
// row to measure.
constexpr int32_t kCriterionEmptyWidth = 300;

}  // namespace

TCriterionPanel::TCriterionPanel(TCriterionEditor& editor, bool display_known, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  setObjectName(QStringLiteral("pnlCriterion"));
  // The four parts are built before the layout takes them, and the tab order at the end needs both
  // alias controls.
  BuildAliases();
  BuildToolBar(display_known);
  BuildList();
  BuildStyle();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnlAliases);
  layout->addWidget(tbSelect);
  layout->addWidget(vewSelect, 1);
  layout->addWidget(pnlStyle);
  setTabOrder(chkAliases, cboAliases);
}

TCriterionPanel::~TCriterionPanel() = default;

void TCriterionPanel::BuildAliases() {
  pnlAliases = new QWidget(this);
  pnlAliases->setObjectName(QStringLiteral("pnlAliases"));
  chkAliases = new TQelCheckBox(pnlAliases);
  chkAliases->setObjectName(QStringLiteral("chkAliases"));
  chkAliases->setText(QStringLiteral("&Aliases"));
  cboAliases = new TQelComboBox(pnlAliases);
  cboAliases->setObjectName(QStringLiteral("cboAliases"));
  cboAliases->setAccessibleName(QStringLiteral("Alias list"));
  auto* layout = new QHBoxLayout(pnlAliases);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(chkAliases);
  layout->addWidget(cboAliases, 1);
  chkAliases->OnClick = [this](QObject*) { AliasesClick(); };
  cboAliases->OnChange = [this](QObject*) { AliasesClick(); };
}

void TCriterionPanel::BuildToolBar(bool display_known) {
  tbSelect = new QWidget(this);
  tbSelect->setObjectName(QStringLiteral("tbSelect"));
  auto* layout = new QHBoxLayout(tbSelect);
  layout->setContentsMargins(0, 0, 0, 0);
  btnAdd = AddFilterButton(*tbSelect, "btnAdd", QStringLiteral("Add"), [this] { btnAddClick(); });
  btnEdit =
      AddFilterButton(*tbSelect, "btnEdit", QStringLiteral("Edit"), [this] { btnEditClick(); });
  btnDelete = AddFilterButton(*tbSelect, "btnDelete", QStringLiteral("Delete"),
                              [this] { btnDeleteClick(); });
  // Assigned in both cases, as the field has no initialiser of its own. It stays null when a
  // separator takes the button's place, so users of the field must test it.
  btnDisplayPrevious = nullptr;
  if (display_known) {
    btnDisplayPrevious =
        AddFilterButton(*tbSelect, "btnDisplayPrevious", QStringLiteral("Display Known"),
                        [this] { DisplayKnownClick(); });
  } else {
    auto* separator = new QFrame(tbSelect);
    separator->setFrameShape(QFrame::VLine);
    layout->addWidget(separator);
  }
  btnAll = AddFilterButton(*tbSelect, "btnAll", QStringLiteral("All"), [this] { AllClick(); });
  btnClear =
      AddFilterButton(*tbSelect, "btnClear", QStringLiteral("Clear"), [this] { ClearClick(); });
  btnInvert =
      AddFilterButton(*tbSelect, "btnInvert", QStringLiteral("Invert"), [this] { InvertClick(); });
  layout->addStretch();
}

void TCriterionPanel::BuildList() {
  vewSelect = new TQelView(this);
  vewSelect->setObjectName(QStringLiteral("vewSelect"));
  vewSelect->setAccessibleName(QStringLiteral("Values"));
  vewSelect->horizontalScrollBar()->setAccessibleName(QStringLiteral("Values across"));
  vewSelect->verticalScrollBar()->setAccessibleName(QStringLiteral("Values down"));
  vewSelect->setFocusPolicy(Qt::StrongFocus);
  vewSelect->Columns()->AddColumn()->Width = kCriterionEmptyWidth;
  vewSelect->Columns()->Header = false;
  vewSelect->Columns()->Footer = false;
  // The panel owns the images through states_; the view receives only the raw pointer.
  states_ = MakeCheckStateImages(*this);
  vewSelect->SetStates(states_.get());
  // Fills one row on request. The index is checked before the tick is read, so a row outside the
  // selection shows as unticked. Rows 0 and 2 take the window colour, rows 1 and 3 the pale one.
  vewSelect->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    item.Captions()->Add(editor_.RowText(row));
    item.State = editor_.Selection().ExistsByIndex(row) && editor_.Selection().GetSelectedAt(row);
    item.Color = row % 2 == 0 ? clWindow : kCriterionOddRow;
  };
  // The row is both the start of the search and its answer, and changes only on a hit. Starting
  // from 3 with a match at 7 it becomes 7; a negative result leaves it at 3.
  vewSelect->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    const int32_t found = editor_.FindRow(text, row);
    if (found >= 0) row = found;
    return found >= 0;
  };
  vewSelect->OnStateClick = [this](TQelView*, int32_t row) {
    editor_.Toggle(row);
    Refresh();
  };
  vewSelect->OnDblClick = [this](TQelView*) { btnEditClick(); };
  pmSelect = new QMenu(this);
  pmSelect->setObjectName(QStringLiteral("pmSelect"));
  mnuAdd = pmSelect->addAction(QStringLiteral("Add"));
  mnuEdit = pmSelect->addAction(QStringLiteral("Edit"));
  mnuDelete = pmSelect->addAction(QStringLiteral("Delete"));
  mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
  // The menu entries run the same handlers as the tool bar buttons, so both take one path to the
  // editor. The calls go through GuardQtCall because Qt itself invokes these slots.
  connect(mnuAdd, &QAction::triggered, this,
          [this] { GuardQtCall("mnuAdd", [this] { btnAddClick(); }); });
  connect(mnuEdit, &QAction::triggered, this,
          [this] { GuardQtCall("mnuEdit", [this] { btnEditClick(); }); });
  connect(mnuDelete, &QAction::triggered, this,
          [this] { GuardQtCall("mnuDelete", [this] { btnDeleteClick(); }); });
  vewSelect->SetPopupMenu(pmSelect);
}

void TCriterionPanel::BuildStyle() {
  pnlStyle = new QWidget(this);
  pnlStyle->setObjectName(QStringLiteral("pnlStyle"));
  rbInclude = new TQelRadioButton(pnlStyle);
  rbExclude = new TQelRadioButton(pnlStyle);
  rbInclude->setObjectName(QStringLiteral("rbInclude"));
  rbExclude->setObjectName(QStringLiteral("rbExclude"));
  SetStyleCaptions(QStringLiteral("Include these items in the report."),
                   QStringLiteral("Exclude these items from the report."));
  auto* layout = new QVBoxLayout(pnlStyle);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(rbInclude);
  layout->addWidget(rbExclude);
  rbInclude->OnClick = [this](QObject*) { StyleClick(); };
  rbExclude->OnClick = [this](QObject*) { StyleClick(); };
}

void TCriterionPanel::SetStyleCaptions(const QString& include, const QString& exclude) {
  rbInclude->setText(include);
  rbExclude->setText(exclude);
}

void TCriterionPanel::SetImages(const std::vector<QPixmap>* images) {
  cboAliases->SetImages(images);
}

void TCriterionPanel::LoadFromEditor() {
  // Items are added in the order of Choices, so a drop-down index is also an index into that list.
  // AliasesClick relies on this when it hands currentIndex back. The selection is set after the
  // items, as it refers to them; -1 selects none.
  cboAliases->ClearItems();
  for (const TAliasChoice& choice : editor_.Choices()) {
    cboAliases->AddItem(choice.name)->Image = choice.image;
  }
  cboAliases->SetSelected(editor_.Chosen());
  cboAliases->UpdateItems();
  chkAliases->SetChecked(editor_.AliasesTicked());
  rbInclude->SetChecked(editor_.Include());
  rbExclude->SetChecked(!editor_.Include());
  UpdateStyleFonts();
}

void TCriterionPanel::UpdateControls() {
  // Setting the count or the layout may lead back here; the flag makes such a nested call do
  // nothing.
  if (refreshing_) return;
  refreshing_ = true;
  // The drop-down needs both a tick and at least one choice. With no choices both controls are
  // disabled, even if "Aliases" is ticked.
  chkAliases->setEnabled(editor_.AliasesEnabled());
  cboAliases->setEnabled(editor_.ChoiceEnabled());
  // The count is set before the layout, which measures rows up to that count.
  vewSelect->SetItemCount(editor_.Selection().Count());
  UpdateLayout();
  refreshing_ = false;
}

void TCriterionPanel::UpdateLayout() {
  TQelColumn* column = vewSelect->Columns()->GetColumn(0);
  if (!column) return;
  // With five values rows 0 to 4 are measured. With none the last row would be -1, so the fixed
  // width is used instead.
  if (editor_.Selection().Count() == 0) {
    column->Width = kCriterionEmptyWidth;
  } else {
    vewSelect->SizeColumnToItems(0, 0, editor_.Selection().Count() - 1);
  }
  vewSelect->UpdateLayout();
  // Repaints even when count and width are unchanged: after "Invert" only the ticks differ, and
  // they are read again while drawing.
  vewSelect->viewport()->update();
}

void TCriterionPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  GuardQtCall("TCriterionPanel.resize", [this] { UpdateLayout(); });
}

void TCriterionPanel::Refresh() {
  // The controls are brought up to date first, so that the owner's handler finds the panel in step
  // with the editor.
  UpdateControls();
  if (OnChanged) OnChanged();
}

void TCriterionPanel::AliasesClick() {
  GuardQtCall("cboAliasesChange", [this] {
    // Both values are handed over whichever control changed, and before OnAliasesChange, so that
    // the owner's answer finds the new choice in the editor. Refresh comes last because that
    // answer may change the values.
    editor_.SetAliasesTicked(chkAliases->isChecked());
    editor_.SetChosen(cboAliases->currentIndex());
    if (OnAliasesChange) OnAliasesChange();
    Refresh();
  });
}

void TCriterionPanel::StyleClick() {
  // Reading one button is enough, since the editor keeps a single flag and not included means
  // excluded. No row changes, so the list is not refreshed.
  editor_.SetInclude(rbInclude->isChecked());
  UpdateStyleFonts();
}

void TCriterionPanel::UpdateStyleFonts() {
  for (TQelRadioButton* button : {rbInclude, rbExclude}) {
    // A changed copy is set back because font() gives no writable access; the other font
    // attributes stay as they were.
    QFont font = button->font();
    font.setBold(button->isChecked());
    button->setFont(font);
  }
}

void TCriterionPanel::DisplayKnownClick() {
  // The owner fills the editor, and shows any warning of its own, before the list is refreshed
  // here.
  if (OnDisplayKnown) OnDisplayKnown();
  Refresh();
}

void TCriterionPanel::AllClick() {
  editor_.SelectAll();
  Refresh();
}

void TCriterionPanel::ClearClick() {
  editor_.ClearAll();
  Refresh();
}

void TCriterionPanel::InvertClick() {
  editor_.InvertAll();
  Refresh();
}

void TCriterionPanel::btnAddClick() {
  std::string text;
  // The text reaches the editor only when AskName answers true; otherwise the values stay as they
  // were.
  if (AskName(this, "Add a value", "Value", text)) editor_.AddValue(text);
  Refresh();
}

void TCriterionPanel::btnEditClick() {
  const int32_t row = vewSelect->ItemIndex();
  // The view may have no current row, so the index is checked before the name is read. The dialog
  // starts with the old value, and the same row is then replaced.
  if (editor_.Selection().ExistsByIndex(row)) {
    std::string text = editor_.Selection().GetName(row);
    if (AskName(this, "Edit a value", "Value", text)) editor_.EditValue(row, text);
  }
  Refresh();
}

void TCriterionPanel::btnDeleteClick() {
  editor_.DeleteValue(vewSelect->ItemIndex());
  Refresh();
}
