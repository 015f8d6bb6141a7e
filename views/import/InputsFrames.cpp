/*
 * Shows the input tree in a list view that pulls its cells on demand. UpdateControls flattens the
 * tree into rows_, whose index is the view's row number, and vewInputsData then answers for each
 * row from the input at that index. Clicks on a column or an expand box change the sort order or
 * the tree and rebuild the rows at once, whereas the editing commands leave the rebuild to their
 * caller. During an import the frame answers from run_rows_, a copy made by BeginRun, so that
 * painting doesn't touch inputs the worker is changing. Initialise has to run before rows can
 * appear, because it creates the columns.
 */
#include "views/import/InputsFrames.h"

#include <algorithm>

#include <QVBoxLayout>

#include "app/modules/InputFactories.h"
#include "app/modules/InputModules.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "model/inputs/Containers.h"
#include "model/inputs/GenericFolders.h"
#include "model/selection/Metrics.h"
#include "views/import/InputDialogMakers.h"
#include "views/import/InputDialogs.h"
#include "views/import/InputImages.h"
#include "views/import/InputRows.h"

TfmeInputs::TfmeInputs(QWidget* parent) : TfmeTallador(parent), vewInputs(new TQelView(this)) {
  setObjectName(QStringLiteral("fmeInputs"));
  vewInputs->setObjectName(QStringLiteral("vewInputs"));
  vewInputs->setAccessibleName(QStringLiteral("Inputs"));
  vewInputs->setFocusPolicy(Qt::StrongFocus);
  vewInputs->SetMultiSelect(true);
  vewInputs->KeepColumnsFitted = true;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewInputs);
}

// Defined here because the image lists are only declared in the header, and unique_ptr needs the
// full type to delete them.
TfmeInputs::~TfmeInputs() = default;

void TfmeInputs::Initialise() {
  TfmeTallador::Initialise();
  images_ = MakeInputImages(style());
  states_ = MakeInputStateImages();
  // The view gets plain pointers while the frame keeps ownership, so Finalise has to take them
  // back before the lists go.
  vewInputs->SetImages(images_.get());
  vewInputs->SetStates(states_.get());
  const int widths[kInputColumnCount] = {260, 110, 150, 80, 70};
  for (int i = 0; i < kInputColumnCount; ++i) {
    TQelColumn* column = vewInputs->Columns()->AddColumn();
    column->Width = widths[i];
    // Every column but the name is right-aligned, so that figures line up.
    if (i > 0) column->Horizontal = TQelHAlign::Right;
  }
  vewInputs->OnData = [this](TQelView* sender, int32_t row, TQelItem& item) {
    vewInputsData(sender, row, item);
  };
  vewInputs->OnColumnClick = [this](TQelView* sender, TQelColumn* column) {
    GuardQtCall("TfmeInputs.vewInputsColumnClick", [&] { vewInputsColumnClick(sender, column); });
  };
  vewInputs->OnStateClick = [this](TQelView* sender, int32_t row) {
    GuardQtCall("TfmeInputs.vewInputsStateClick", [&] { vewInputsStateClick(sender, row); });
  };
  UpdateControls();
}

void TfmeInputs::Finalise() {
  // The handlers capture this frame and the pictures belong to it, so the view must let go of both
  // before the frame is finished.
  vewInputs->OnData = nullptr;
  vewInputs->OnColumnClick = nullptr;
  vewInputs->OnStateClick = nullptr;
  vewInputs->SetImages(nullptr);
  vewInputs->SetStates(nullptr);
  rows_.clear();
  TfmeTallador::Finalise();
}

void TfmeInputs::UpdateControls() {
  // The worker may be changing the tree, so a running import only gets a repaint from the copied
  // rows. Headers, footers and the row count stay as they are.
  if (running_) {
    vewInputs->viewport()->update();
    return;
  }
  rows_.clear();
  TQelColumns* columns = vewInputs->Columns();
  if (columns->Count() < kInputColumnCount) return;  // before Initialise
  int32_t sort_column = columns->SortColumn();
  // Without a valid sort column the view falls back to names ascending, which also keeps the cast
  // to TInputColumn below within the enum.
  if (sort_column < 0 || sort_column >= kInputColumnCount) {
    columns->SortByColumn(0, TQelSortOrder::Ascending);
    sort_column = 0;
  }
  const TInputUnits units{metrics_ ? metrics_->SizeUnit : 2, metrics_ ? metrics_->HitsFormat : 0,
                          show_used_};
  const std::vector<std::string> headers = InputColumnHeaders(units.size_unit);
  const std::vector<std::string> footers = InputColumnFooters(inputs_, units);
  for (int32_t i = 0; i < kInputColumnCount; ++i) {
    TQelColumn& column = *columns->GetColumn(i);
    const std::string& header = headers[static_cast<std::size_t>(i)];
    // A width the user gave a column stays while its header does.
    if (column.Header != header) column.UserSized = false;
    column.Header = header;
    column.Footer = footers[static_cast<std::size_t>(i)];
  }
  if (inputs_) {
    std::vector<TInput*> flat;
    // A negative sort direction means descending.
    FlattenInputs(*inputs_, static_cast<TInputColumn>(sort_column), columns->SortDirection() < 0,
                  flat);
    rows_.reserve(flat.size());
    for (TInput* input : flat) rows_.push_back(TRef<TInput>::Linked(input));
  }
  // The count is set after rows_ is complete, so the view doesn't ask for rows that aren't there
  // yet. Fitting comes last because it depends on the new texts.
  vewInputs->SetItemCount(RowCount());
  vewInputs->FitColumnsToContents();
}

TInput* TfmeInputs::GetInputAt(int32_t row) const {
  // The range check also covers a negative row, so an item index of -1 gives no input.
  return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].get() : nullptr;
}

TInput* TfmeInputs::GetFocusedInput() const { return GetInputAt(vewInputs->ItemIndex()); }

void TfmeInputs::BeginRun() {
  // A second call would copy the rows while the worker is already busy, so the first copy is kept.
  if (running_) return;
  run_rows_.clear();
  run_rows_.reserve(rows_.size());
  for (int32_t row = 0; row < RowCount(); ++row) {
    TQelItem item;
    // Asks the same handler that serves the view. As running_ is still false, it reads the live
    // inputs, and the copy matches what was on screen.
    vewInputsData(vewInputs, row, item);
    TRunRow kept;
    for (int32_t i = 0; i < item.Captions()->Count(); ++i) {
      kept.texts.push_back(item.Captions()->GetString(i));
    }
    kept.image = item.Image;
    kept.state = item.State;
    kept.indent = item.Indent;
    kept.font = static_cast<uint32_t>(item.FontColor);
    kept.background = static_cast<uint32_t>(item.Color);
    run_rows_.push_back(std::move(kept));
  }
  // Set last: any earlier, and vewInputsData would answer from the half-built copy instead of the
  // inputs.
  running_ = true;
}

void TfmeInputs::ShowRunProgress(const std::string& caption) {
  TQelColumns* columns = vewInputs->Columns();
  // Only the footer of the first column changes. The UpdateControls call in EndRun later puts the
  // file count back.
  if (columns->Count() > 0) columns->GetColumn(0)->Footer = caption;
  vewInputs->viewport()->update();
}

void TfmeInputs::EndRun() {
  if (!running_) return;
  // Cleared before UpdateControls, which would otherwise just repaint and leave the old rows
  // standing.
  running_ = false;
  run_rows_.clear();
  UpdateControls();
}

void TfmeInputs::vewInputsData(TQelView* /*sender*/, int32_t row, TQelItem& item) {
  if (running_) {
    // The limit is the size of the copy, not of rows_, and a row beyond it is left blank.
    if (row < 0 || row >= static_cast<int32_t>(run_rows_.size())) return;
    const TRunRow& kept = run_rows_[static_cast<std::size_t>(row)];
    for (const std::string& text : kept.texts) item.Captions()->Add(text);
    item.Image = kept.image;
    item.State = kept.state;
    item.Indent = kept.indent;
    item.FontColor = static_cast<TColor>(kept.font);
    item.Color = static_cast<TColor>(kept.background);
    return;
  }
  const TInput* input = GetInputAt(row);
  if (!input) return;
  const TInputUnits units{metrics_ ? metrics_->SizeUnit : 2, metrics_ ? metrics_->HitsFormat : 0,
                          show_used_};
  for (const std::string& text : InputRowTexts(*input, units)) item.Captions()->Add(text);
  item.Image = InputRowImage(*input);
  item.State = InputRowState(*input);
  // The depth in the tree becomes the indent, which is what makes the flat list read as a tree.
  item.Indent = input->GetDepth();
  const TInputRowColors colors = InputRowColors(*input);
  item.FontColor = colors.font;
  item.Color = colors.background;
}

void TfmeInputs::vewInputsColumnClick(TQelView* /*sender*/, TQelColumn* column) {
  TQelColumns* columns = vewInputs->Columns();
  for (int32_t i = 0; i < columns->Count(); ++i) {
    // The sort is set by index, so the clicked column is looked up by its address. UpdateControls
    // then reads the sort column back and orders the containers by it.
    if (columns->GetColumn(i) == column) columns->SortByColumn(i, TQelSortOrder::Ascending);
  }
  UpdateControls();
}

void TfmeInputs::vewInputsStateClick(TQelView* /*sender*/, int32_t row) {
  if (running_) return;  // the worker owns the tree
  auto* container = AdvCast<TContainer>(GetInputAt(row));
  if (!container) return;
  // The flag lives in the container, not in the view, so the rebuild below adds or leaves out its
  // entries accordingly.
  container->SetCollapsed(!container->Collapsed());
  UpdateControls();
}

std::vector<int32_t> TfmeInputs::SelectedRows() const {
  std::vector<int32_t> selected;
  for (int32_t row = 0; row < RowCount(); ++row) {
    if (vewInputs->IsSelected(row)) selected.push_back(row);
  }
  return selected;
}

bool TfmeInputs::ClearAll() {
  if (!inputs_ || inputs_->Count() == 0) return false;
  // Empties the tree only. The rows still list the old inputs until the owner runs UpdateControls.
  inputs_->Clear();
  return true;
}

bool TfmeInputs::Delete() {
  const std::vector<int32_t> selected = SelectedRows();
  if (selected.empty()) return false;
  const TInput* focused = GetFocusedInput();
  // Only the focused input is asked for hits; for several selected rows the question is the long
  // one anyway.
  const bool has_hits = focused && focused->GetHits() > 0;
  if (!Confirm(DeleteInputsQuestion(static_cast<int32_t>(selected.size()), has_hits), 0)) {
    return false;
  }
  // From the last row up, so that the row numbers still to come stay valid.
  for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
    // This reference keeps the input alive while the tree and rows_ both give theirs up. With rows
    // 2 and 5 selected, 5 goes first and 2 still names the same input.
    const TRef<TInput> input = rows_[static_cast<std::size_t>(*row)];
    if (auto* container = AdvCast<TContainer>(input->Parent())) {
      container->RemoveInput(input.get());
      auto* folder = AdvCast<TGenericFolder>(container);
      // Asked after each removal from a folder that still searches subfolders. A yes turns the
      // flag off, so further entries of that folder don't ask again; after a no, the next one
      // does.
      if (folder && folder->Recurse() && Confirm(kTurnOffSubfoldersQuestion, 0)) {
        folder->SetRecurse(false);
      }
    } else if (inputs_) {
      inputs_->Remove(input.get());
    }
    rows_.erase(rows_.begin() + *row);
  }
  // Selection goes by row number, and the rows below the removed ones have moved up, so the old
  // marks would point at other inputs.
  vewInputs->ClearSelection(true);
  vewInputs->SetItemCount(RowCount());
  // The focus moves to the first row only when its old row no longer exists.
  if (inputs_ && inputs_->Count() > 0 && !vewInputs->ValidRow(vewInputs->ItemIndex())) {
    vewInputs->SetItemIndex(0);
  }
  vewInputs->viewport()->update();
  return true;
}

bool TfmeInputs::EditInput(TInput* input) {
  if (!input) input = GetFocusedInput();
  if (!input || !input_module_) return false;
  const TInputFactory& factory = input_module_->InputFactory();
  // The factory entry of the input's class names the dialog class, and MakeInputDialog builds the
  // dialog from that name. A gap at any step ends in false without showing anything.
  const int32_t entry = factory.IndexOf(*input);
  if (entry < 0) return false;
  const std::string& dialog_class = factory.GetEntry(entry).dialog_class;
  if (dialog_class.empty()) return false;
  TLifePtr<TdlgInput> dialog = MakeInputDialog(dialog_class, window());
  if (!dialog) return false;
  dialog->SetMetrics(metrics_);
  dialog->SetBrowseModule(browse_module_);
  dialog->SetHelpObject(help_);
  // The helpers and the input have to be in place before Execute, which refuses to run without an
  // input.
  dialog->SetInput(input);
  return dialog->Execute();
}

bool TfmeInputs::SetFocusedCollapsed(bool collapsed) {
  auto* container = AdvCast<TContainer>(GetFocusedInput());
  if (!container || container->GetInputCount() == 0) return false;
  // Works on the whole subtree but leaves rows_ alone, so a true answer tells the caller to run
  // UpdateControls.
  if (collapsed) {
    container->CollapseAll();
  } else {
    container->ExpandAll();
  }
  return true;
}

bool TfmeInputs::ExpandFocused() { return SetFocusedCollapsed(false); }

bool TfmeInputs::CollapseFocused() { return SetFocusedCollapsed(true); }

bool TfmeInputs::UpdateSelected() {
  const std::vector<int32_t> selected = SelectedRows();
  if (selected.empty()) return false;
  // Each is checked as it is now, not as an earlier check found it.
  for (int32_t row : selected) {
    TInput& input = *rows_[static_cast<std::size_t>(row)];
    input.ForgetVerified();
    input.Verify();
  }
  vewInputs->ClearSelection(true);
  return true;
}
