/*
 * Connects the controls of the Resolve Groups dialog to a TResolveGroupModel and keeps both lists
 * in step with it. LoadControls creates the model; until then the handlers that need it return
 * early or do nothing. The two views hold no text of their own: they get a row count and fetch
 * captions through OnData, so a change to the model must be followed by a refresh. Edits therefore
 * change the working copy first and then call UpdateControls, which rebuilds the tree, searches
 * the unassigned items again and ends in UpdateButtons. SaveControls passes the copy back to the
 * group.
 */
#include "views/summaries/ResolveGroupsDialogs.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/summaries/Groups.h"
#include "views/filters/NameDialogs.h"
#include "views/summaries/FindFrames.h"
#include "views/summaries/GuardedSlots.h"
#include "views/summaries/ResolveGroupModels.h"
#include "views/summaries/SummaryTableRules.h"

namespace {

constexpr int32_t kUnassignedColumnWidth = 205;

// By index: 2 member, 3 collapsed alias, 4 expanded alias (0 and 1 unused).
std::unique_ptr<TQelImageList> ResolveGroupImages(QStyle* style) {
  auto images = std::make_unique<TQelImageList>(16, 16);
  // The order must match kMemberImage, kCollapsedImage and kExpandedImage in TAliasListNode,
  // because vewGroupsData hands node.image to the view unchanged. The two leading entries only
  // keep the used ones at 2, 3 and 4.
  const QStyle::StandardPixmap kinds[] = {QStyle::SP_FileIcon, QStyle::SP_FileIcon,
                                          QStyle::SP_FileIcon, QStyle::SP_DirClosedIcon,
                                          QStyle::SP_DirOpenIcon};
  for (QStyle::StandardPixmap kind : kinds) images->Add(style->standardIcon(kind).pixmap(16, 16));
  return images;
}

// The hint doubles as the accessible name, since a caption such as "<<" says nothing when read
// aloud. The button starts disabled and stays so until UpdateButtons finds a row it can act on.
QPushButton* NewResolveButton(QWidget* parent, const char* name, const char* caption,
                              const char* hint) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(QString::fromLatin1(hint));
  button->setAccessibleName(QString::fromLatin1(hint));
  button->setEnabled(false);
  return button;
}

TQelView* NewResolveList(QWidget* parent, const char* name, const char* accessible) {
  auto* view = new TQelView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setAccessibleName(QString::fromLatin1(accessible));
  view->setFocusPolicy(Qt::StrongFocus);
  view->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll sideways"));
  view->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll"));
  return view;
}

}  // namespace

// The menu has to exist before its three actions, which are made by calls on pmUnassigned; members
// are initialised in the order the class declares them, so that order matters. Qt deletes the
// widgets through their parents, while images_ belongs to the dialog and vewGroups gets only a
// plain pointer to it.
TdlgResolveGroups::TdlgResolveGroups(QWidget* parent)
    : TdlgTallador(parent),
      lblItems(new QLabel(QStringLiteral("&Unassigned"), pnlClient)),
      vewItems(NewResolveList(pnlClient, "vewItems", "Unassigned items")),
      lblFind(new QLabel(QStringLiteral("Fin&d "), pnlClient)),
      fmeFind(new TfmeFind(pnlClient)),
      btnFind(new QToolButton(pnlClient)),
      btnClear(new QToolButton(pnlClient)),
      btnAddExisting(NewResolveButton(pnlClient, "btnAddExisting", "<<", "Add to selected group")),
      btnAddNew(NewResolveButton(pnlClient, "btnAddNew", "< New", "Add to new group")),
      btnRemove(NewResolveButton(pnlClient, "btnRemove", ">>", "Remove from group")),
      btnRename(NewResolveButton(pnlClient, "btnRename", "Edit", "Edit group name")),
      lblGroups(new QLabel(QStringLiteral("&Alias groups"), pnlClient)),
      vewGroups(NewResolveList(pnlClient, "vewGroups", "Alias groups")),
      pmUnassigned(new QMenu(this)),
      miAddToSelected(pmUnassigned->addAction(QStringLiteral("Add to &selected group"))),
      miAddToNew(pmUnassigned->addAction(QStringLiteral("Add to &new group"))),
      miAddMultiple(pmUnassigned->addAction(QStringLiteral("Add &multiple new groups"))),
      images_(ResolveGroupImages(style())) {
  setObjectName(QStringLiteral("dlgResolveGroups"));
  setWindowTitle(QStringLiteral("Resolve Groups"));
  pmUnassigned->setObjectName(QStringLiteral("pmUnassigned"));
  btnFind->setObjectName(QStringLiteral("btnFind"));
  btnFind->setText(QStringLiteral("Find"));
  btnFind->setToolTip(QStringLiteral("Find the matching items"));
  btnClear->setObjectName(QStringLiteral("btnClear"));
  btnClear->setText(QStringLiteral("Clear"));
  btnClear->setToolTip(QStringLiteral("Cancel the last find"));
  lblItems->setBuddy(vewItems);
  lblFind->setBuddy(fmeFind->cboFind);
  lblGroups->setBuddy(vewGroups);
  // Several items can be moved at once, but the group list below allows a single row, because its
  // actions work on one focused alias or member.
  vewItems->SetMultiSelect(true);
  vewItems->SetPopupMenu(pmUnassigned);
  vewItems->DragMode = TQelDragMode::Automatic;
  TQelColumn* items = vewItems->Columns()->AddColumn();
  items->Header = "Items";
  items->Width = kUnassignedColumnWidth;
  vewGroups->SetMultiSelect(false);
  vewGroups->SetImages(images_.get());
  vewGroups->DragMode = TQelDragMode::Automatic;
  vewGroups->Columns()->Footer = false;
  vewGroups->Columns()->AddColumn()->Header = "Group";
  BuildLayout();
  ConnectHandlers();
  resize(620, 460);
}

// Defined here and not in the header, where TResolveGroupModel and TQelImageList are only
// declared: unique_ptr needs the complete types to delete them.
TdlgResolveGroups::~TdlgResolveGroups() = default;

void TdlgResolveGroups::BuildLayout() {
  auto* find = new QHBoxLayout;
  find->addWidget(lblFind);
  find->addWidget(fmeFind, 1);
  find->addWidget(btnFind);
  find->addWidget(btnClear);
  auto* left = new QVBoxLayout;
  left->addWidget(lblItems);
  left->addWidget(vewItems, 1);
  left->addLayout(find);
  auto* middle = new QVBoxLayout;
  // One stretch above and one below the buttons keep them vertically centred between the two
  // lists.
  middle->addStretch();
  for (QPushButton* button : {btnAddExisting, btnAddNew, btnRemove, btnRename}) {
    middle->addWidget(button);
  }
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(lblGroups);
  right->addWidget(vewGroups, 1);
  auto* layout = new QHBoxLayout(pnlClient);
  layout->addLayout(left, 1);
  layout->addLayout(middle);
  layout->addLayout(right, 1);
  // Each call links one pair, so the second widget of a call must be the first of the next; a new
  // control has to be inserted into the chain at both ends.
  setTabOrder(vewItems, fmeFind->cboFind);
  setTabOrder(fmeFind->cboFind, btnFind);
  setTabOrder(btnFind, btnClear);
  setTabOrder(btnClear, btnAddExisting);
  setTabOrder(btnAddExisting, btnAddNew);
  setTabOrder(btnAddNew, btnRemove);
  setTabOrder(btnRemove, btnRename);
  setTabOrder(btnRename, vewGroups);
  setTabOrder(vewGroups, btnOk);
  setTabOrder(btnOk, btnCancel);
}

void TdlgResolveGroups::ConnectHandlers() {
  // Turns a member function without arguments into a slot labelled with `where`, so the
  // connections below differ only in label and handler.
  const auto guarded = [this](const char* where, void (TdlgResolveGroups::*handler)()) {
    return GuardedSlot(this, where, handler);
  };
  connect(btnFind, &QToolButton::clicked, this,
          guarded("TdlgResolveGroups.btnFindClick", &TdlgResolveGroups::FindUnassigned));
  fmeFind->OnEnter = guarded("TdlgResolveGroups.cboFindKeyDown", &TdlgResolveGroups::FindUnassigned);
  connect(btnClear, &QToolButton::clicked, this, [this] {
    GuardQtCall("TdlgResolveGroups.btnClearClick", [this] {
      // The search runs again only when Clear returns true.
      if (fmeFind->Clear()) FindUnassigned();
    });
  });
  // All four handlers have the same signature, which lets the braced list deduce a single pair
  // type. A handler with other parameters or a const one would not fit in here.
  for (auto [button, handler] : {std::pair{btnAddExisting, &TdlgResolveGroups::AddToSelectedGroup},
                                 std::pair{btnAddNew, &TdlgResolveGroups::AddToNewGroup},
                                 std::pair{btnRemove, &TdlgResolveGroups::RemoveFocused},
                                 std::pair{btnRename, &TdlgResolveGroups::RenameFocused}}) {
    connect(button, &QPushButton::clicked, this, guarded("TdlgResolveGroups.button", handler));
  }
  connect(miAddToSelected, &QAction::triggered, this,
          guarded("TdlgResolveGroups.miAddToSelected", &TdlgResolveGroups::AddToSelectedGroup));
  connect(miAddToNew, &QAction::triggered, this,
          guarded("TdlgResolveGroups.miAddToNew", &TdlgResolveGroups::AddToNewGroup));
  connect(miAddMultiple, &QAction::triggered, this,
          guarded("TdlgResolveGroups.miAddMultiple", &TdlgResolveGroups::AddMultipleNewGroups));
  // The menu items share UpdateButtons with the buttons, so their states are worked out again just
  // before the menu opens.
  connect(pmUnassigned, &QMenu::aboutToShow, this, [this] { UpdateButtons(); });
  vewItems->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewItemsData(row, item); };
  vewGroups->OnData = [this](TQelView*, int32_t row, TQelItem& item) { vewGroupsData(row, item); };
  vewItems->SetOnSelect([this](TQelView*, int32_t) { UpdateButtons(); });
  vewGroups->SetOnSelect([this](TQelView*, int32_t) { UpdateButtons(); });
  // A click on the header flips the direction, 1 to -1 and back, and sorts the names already found
  // without searching again. RefreshUnassigned must follow because the selection is kept by row
  // and would otherwise mark other names.
  vewItems->OnColumnClick = [this](TQelView*, TQelColumn*) {
    if (!model_) return;
    model_->SortUnassigned(-model_->SortDirection());
    RefreshUnassigned();
  };
  vewItems->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdlgResolveGroups.vewItemsDblClick", [this] { AddToSelectedGroup(); });
  };
  // Serves both the image click and the double-click. Expanding or collapsing changes the number
  // of rows, so the view needs the new count; the unassigned list is not affected and keeps its
  // selection.
  const auto toggle = [this](TQelView*, int32_t row) {
    GuardQtCall("TdlgResolveGroups.vewGroupsImageClick", [this, row] {
      if (!model_ || !model_->IsAliasRow(row)) return;
      model_->ToggleExpanded(row);
      vewGroups->SetItemCount(model_->RowCount());
      vewGroups->viewport()->update();
    });
  };
  vewGroups->OnImageClick = toggle;
  vewGroups->OnResize = [this](TQelView*) { FitGroupColumn(); };
  vewGroups->OnDblClick = [this, toggle](TQelView* view) { toggle(view, view->ItemIndex()); };
  vewGroups->OnDragOver = [this](TQelView* view, QWidget* source, QPoint point) {
    return GroupsDragOver(source, view->ItemAtY(point.y()));
  };
  vewGroups->OnDragDrop = [this](TQelView* view, QWidget* source, QPoint point) {
    const int32_t row = view->ItemAtY(point.y());
    GuardQtCall("TdlgResolveGroups.vewGroupsDragDrop", [&] { GroupsDragDrop(source, row); });
  };
  vewItems->OnDragOver = [this](TQelView*, QWidget* source, QPoint) { return ItemsDragOver(source); };
  vewItems->OnDragDrop = [this](TQelView*, QWidget* source, QPoint) {
    GuardQtCall("TdlgResolveGroups.vewItemsDragDrop", [&] { ItemsDragDrop(source); });
  };
}

// All three pointers are needed before the dialog runs: LoadControls dereferences the group and
// the catalogue, and SourceNames the groups.
bool TdlgResolveGroups::Execute() {
  if (!group_ || !groups_ || !catalogue_) return false;
  return TdlgTallador::Execute();
}

// Each load makes a new working copy from the group, so edits left in an earlier model are
// dropped.
void TdlgResolveGroups::LoadControls() {
  TdlgTallador::LoadControls();
  model_ = std::make_unique<TResolveGroupModel>(*group_, *catalogue_);
  setWindowTitle(ToQString("Resolve " + group_->Name()));
  fmeFind->SetComboText("*");
  fmeFind->Store();
}

void TdlgResolveGroups::SaveControls() {
  TdlgTallador::SaveControls();
  if (model_) model_->Save();
}

// An edit to the copy can change the tree as well as the set of uncovered items, so both are
// rebuilt. The tree comes first: FindUnassigned ends in UpdateButtons, which looks up the focused
// group row in the new tree.
void TdlgResolveGroups::UpdateControls() {
  TdlgTallador::UpdateControls();
  if (!model_) return;
  model_->BuildGroupTree();
  // No row is focused for the user: the buttons start disabled.
  vewGroups->SetItemCount(model_->RowCount());
  vewGroups->viewport()->update();
  FindUnassigned();
}

// Names the candidates for assignment, read from the ungrouped source where there is one. If the
// copy takes its members from a parent alias group, the source is first grouped by that parent, so
// the candidates are the parent's group names and not the raw items. Also sets the column header
// to match, so it needs a loaded model.
std::vector<std::string> TdlgResolveGroups::SourceNames() {
  TSummaries* source = groups_->Source() ? groups_->Source() : groups_;
  // Declared outside the branch because `source` may point into it as a plain pointer; the
  // reference must last until the loop below has finished.
  TRef<TGroups> nested;
  std::string header(source->Name());
  if (TGroupAliases* parent = model_->ParentGroup()) {
    nested = MakeRef<TGroups>();
    nested->SetCatalogue(catalogue_);
    nested->SetGroupAlias(parent);
    nested->SetSource(source);
    source = nested.get();
    header = parent->Name();
  }
  vewItems->Columns()->GetColumn(0)->Header = EncodeHTML(header);
  std::vector<std::string> names;
  source->First();
  while (source->More()) {
    // Next may return null even after More said yes; such entries are skipped.
    if (TSummary* item = source->Next()) names.emplace_back(item->GetName());
  }
  return names;
}

// Reads the source names anew on each search and leaves the group tree alone. The find text is
// stored before it is read.
void TdlgResolveGroups::FindUnassigned() {
  if (!model_) return;
  fmeFind->Store();
  model_->FindUnassigned(SourceNames(), fmeFind->GetFindText());
  RefreshUnassigned();
}

// Shows the model's current unassigned list without searching. The model must exist, which both
// callers check. The selection is cleared before the count changes, since its row numbers belong
// to the previous list, and the buttons are updated last, when count and selection are final.
void TdlgResolveGroups::RefreshUnassigned() {
  TQelColumn& column = *vewItems->Columns()->GetColumn(0);
  column.Footer = model_->Footer();
  column.Order = model_->SortDirection() < 0 ? TQelSortOrder::Descending : TQelSortOrder::Ascending;
  vewItems->ClearSelection(true);
  vewItems->SetItemCount(static_cast<int32_t>(model_->Unassigned().size()));
  vewItems->UpdateLayout();
  vewItems->viewport()->update();
  UpdateButtons();
}

void TdlgResolveGroups::vewItemsData(int32_t row, TQelItem& item) {
  // The view's row count is set separately from the model's list, so a row is checked before it is
  // used as an index.
  if (!model_ || row < 0 || row >= static_cast<int32_t>(model_->Unassigned().size())) return;
  item.Captions()->Add(EncodeHTML(model_->Unassigned()[row]));
}

void TdlgResolveGroups::vewGroupsData(int32_t row, TQelItem& item) {
  if (!model_ || row < 0 || row >= model_->RowCount()) return;
  const TAliasListNode& node = model_->Tree()[row];
  item.Image = node.image;
  item.Indent = node.level;
  // Alias rows stand out by colour and members by an indent of 1.
  item.Color = node.level == 0 ? static_cast<TColor>(kAlternateRowColour) : clWindow;
  item.Captions()->Add(EncodeHTML(node.Caption()));
}

void TdlgResolveGroups::resizeEvent(QResizeEvent* event) {
  TdlgTallador::resizeEvent(event);
  FitGroupColumn();
}

void TdlgResolveGroups::FitGroupColumn() {
  // A viewport 300 wide gives a column of 299; one of width 0 would give -1, which is raised to 1.
  const int32_t width = std::max(1, vewGroups->viewport()->width() - 1);
  TQelColumn& column = *vewGroups->Columns()->GetColumn(0);
  // Leaving early when nothing changed avoids needless layouts, and repeats should a layout lead
  // to another resize.
  if (column.Width == width) return;
  column.Width = width;
  vewGroups->UpdateLayout();
}

// Returns copies, so the names stay valid after a refresh replaces the model's list. Empty before
// the model is loaded.
std::vector<std::string> TdlgResolveGroups::SelectedItems() const {
  std::vector<std::string> items;
  if (!model_) return items;
  const std::vector<std::string>& unassigned = model_->Unassigned();
  for (int32_t row = 0; row < static_cast<int32_t>(unassigned.size()); ++row) {
    if (vewItems->IsSelected(row)) items.push_back(unassigned[row]);
  }
  return items;
}

void TdlgResolveGroups::UpdateButtons() {
  if (!model_) return;
  const int32_t group_row = vewGroups->ItemIndex();
  // A member row counts as its owning alias here, so adding works from either kind of row;
  // IsAliasRow is passed separately for what needs the alias row itself.
  const bool group_focused = model_->AliasOfRow(group_row) >= 0;
  const bool item_focused = vewItems->ValidRow(vewItems->ItemIndex());
  const TResolveGroupActions actions = ResolveGroupActionStates(
      group_focused, model_->IsAliasRow(group_row), item_focused,
      static_cast<int32_t>(model_->Unassigned().size()),
      static_cast<int32_t>(SelectedItems().size()));
  btnAddExisting->setEnabled(actions.add_existing);
  btnAddNew->setEnabled(actions.add_new);
  btnRemove->setEnabled(actions.remove);
  btnRename->setEnabled(actions.rename);
  miAddToNew->setEnabled(actions.popup_new);
  miAddToSelected->setEnabled(actions.popup_selected);
  miAddMultiple->setEnabled(actions.popup_multiple);
}

// An empty name is treated like Cancel. A name that already exists yields that alias, so the items
// join it and no second one is made. Callers must have checked the model, and must refresh
// afterwards.
int32_t TdlgResolveGroups::NewGroup(std::string_view default_name) {
  std::string name(default_name);
  if (!AskName(this, "New Group", StringSingular(group_->Name()), name) || name.empty()) return -1;
  return model_->GetOrAddAlias(name);
}

void TdlgResolveGroups::AfterAdding() {
  vewItems->ClearSelection(true);
  UpdateControls();
}

// The focused row only supplies the suggested name; the selected rows become the members. With
// mail1 and mail2 selected and the focus on mail2, the name dialog proposes mail2 and both items
// join the alias. The row check comes first because the row indexes Unassigned().
void TdlgResolveGroups::AddToNewGroup() {
  if (!model_ || !vewItems->ValidRow(vewItems->ItemIndex())) return;
  const int32_t alias = NewGroup(model_->Unassigned()[vewItems->ItemIndex()]);
  if (alias < 0) return;
  model_->AddMembers(alias, SelectedItems());
  AfterAdding();
}

// Also runs on a double-click in the unassigned list. Without a focused group row the alias is -1
// and nothing happens.
void TdlgResolveGroups::AddToSelectedGroup() {
  if (!model_) return;
  const int32_t alias = model_->AliasOfRow(vewGroups->ItemIndex());
  if (alias < 0) return;
  model_->AddMembers(alias, SelectedItems());
  AfterAdding();
}

void TdlgResolveGroups::AddMultipleNewGroups() {
  if (!model_ || !vewItems->ValidRow(vewItems->ItemIndex())) return;
  model_->AddOwnAliases(SelectedItems());
  AfterAdding();
}

// An empty question means no row is focused, so nothing is asked or removed. The refresh searches
// again, which lets items that lost their alias return to the unassigned list.
void TdlgResolveGroups::RemoveFocused() {
  if (!model_) return;
  const int32_t row = vewGroups->ItemIndex();
  const std::string question = model_->RemoveQuestion(row);
  if (!question.empty() && Confirm(question, 0)) model_->RemoveRow(row);
  UpdateControls();
}

void TdlgResolveGroups::RenameFocused() {
  if (!model_) return;
  const int32_t row = vewGroups->ItemIndex();
  if (!model_->IsAliasRow(row)) return;
  // A copy, because AskName edits the string in place. The model is changed only after OK, while
  // `row` still matches the tree; UpdateControls then rebuilds it.
  std::string name = model_->Tree()[row].text;
  if (AskName(this, "Edit Group", StringSingular(group_->Name()), name)) {
    model_->RenameAlias(model_->AliasOfRow(row), name);
  }
  UpdateControls();
}

// Unassigned items may be dropped anywhere on the group list, even below its last row. For a drag
// within the list the focused row counts as the dragged one, and the model decides.
bool TdlgResolveGroups::GroupsDragOver(QWidget* source, int32_t target_row) const {
  if (!model_) return false;
  if (source == vewItems) return true;
  return source == vewGroups && model_->AcceptsGroupDrop(vewGroups->ItemIndex(), target_row);
}

void TdlgResolveGroups::GroupsDragDrop(QWidget* source, int32_t target_row) {
  // Repeats the drag-over test at the drop. Past this line the model exists and the source is one
  // of the two lists, so the else branch can only mean vewGroups.
  if (!GroupsDragOver(source, target_row)) return;
  if (source == vewItems) {
    int32_t alias = model_->AliasOfRow(target_row);
    // Below the last row there is no alias: with 5 rows shown, a drop under them gives -1 and asks
    // for a new group named after the focused item. Cancelling leaves alias at -1, and the next
    // test ends the drop.
    if (alias < 0) {
      if (!vewItems->ValidRow(vewItems->ItemIndex())) return;
      alias = NewGroup(model_->Unassigned()[vewItems->ItemIndex()]);
    }
    if (alias < 0) return;
    model_->AddMembers(alias, SelectedItems());
    vewItems->ClearSelection(true);
  } else {
    model_->DropOnGroupRow(vewGroups->ItemIndex(), target_row);
    vewGroups->ClearSelection(true);
  }
  UpdateControls();
}

bool TdlgResolveGroups::ItemsDragOver(QWidget* source) const {
  return model_ && source == vewGroups && model_->AcceptsUnassignedDrop(vewGroups->ItemIndex());
}

// The dragged row is read before the selection is cleared. UpdateControls then searches again, so
// the item reappears on the left only if it is among the source names and matches the find.
void TdlgResolveGroups::ItemsDragDrop(QWidget* source) {
  if (!ItemsDragOver(source)) return;
  model_->DropOnUnassigned(vewGroups->ItemIndex());
  vewGroups->ClearSelection(true);
  UpdateControls();
}
