/*
 * Shows a template's element tree as a flat, indented list and edits it by menu, keyboard, double
 * click and drag and drop. UpdateControls flattens the tree into rows_, whose index is the view's
 * row number, and the view's callbacks look elements up there. The operations change only the tree
 * and answer whether they did; the event handlers then call Changed, which rebuilds the rows and
 * tells the owner through OnChanged. Code that calls an operation directly has to refresh the
 * frame itself, because rows_ holds plain pointers into the tree.
 */
#include "views/templates/TemplateFrames.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/widgets/QtGuards.h"
#include "model/summaries/Drilldowns.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "views/options/DataDrilldowns.h"
#include "views/templates/ElementEditing.h"
#include "views/templates/ListCommands.h"

namespace {

// The colour has blue in its high byte: FF is blue 255, and the two F0 are green and red 240.
constexpr TColor kTemplateBranchRow = 0xFFF0F0;  // RGB 240, 240, 255
constexpr int32_t kTemplateDeleteHelp = 72;

// 0 expanded, 1 collapsed.
std::unique_ptr<TQelImageList> TemplateCollapseImages(QStyle* style) {
  auto images = std::make_unique<TQelImageList>(16, 16);
  images->Add(style->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16));
  images->Add(style->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
  return images;
}

// Image 0 stands in when there are no drilldowns or none has the name in the element's Summaries.
int32_t TemplateElementImage(const TDrilldowns* drilldowns, const TElement& element) {
  if (!drilldowns) return 0;
  const int32_t index = drilldowns->IndexOfName(element.Summaries());
  return index >= 0 ? drilldowns->GetDrilldown(index)->ImageIndex() : 0;
}

}  // namespace

// states_ is built in the initialiser list because SetupView passes the view a plain pointer to
// it.
TfmeTemplate::TfmeTemplate(QWidget* parent)
    : TfmeTallador(parent),
      vewElements(new TQelView(this)),
      pmElements(new QMenu(this)),
      states_(TemplateCollapseImages(style())) {
  setObjectName(QStringLiteral("fmeTemplate"));
  SetupView();
  BuildPopup();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewElements, 1);
  setFocusProxy(vewElements);
}

// The view is a child widget, deleted by the QWidget destructor after this class's members,
// states_ among them, are gone. Both image lists are detached first so that the view holds no
// pointer to a destroyed one.
TfmeTemplate::~TfmeTemplate() {
  vewElements->SetStates(nullptr);
  vewElements->SetImages(nullptr);
}

void TfmeTemplate::SetupView() {
  vewElements->setObjectName(QStringLiteral("vewElements"));
  vewElements->setAccessibleName(QStringLiteral("Template elements"));
  vewElements->setFocusPolicy(Qt::StrongFocus);
  vewElements->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll elements sideways"));
  vewElements->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll elements"));
  vewElements->SetMultiSelect(false);
  vewElements->DragMode = TQelDragMode::Automatic;
  vewElements->SetImages(&dmDrilldowns().ilDrilldowns());
  vewElements->SetStates(states_.get());
  TQelColumn* element = vewElements->Columns()->AddColumn();
  element->Header = "Element";
  element->Width = 240;
  TQelColumn* description = vewElements->Columns()->AddColumn();
  description->Header = "Description";
  description->Width = 320;
  vewElements->OnData = [this](TQelView*, int32_t row, TQelItem& item) {
    // The row comes from the view, so it is checked against rows_ before use.
    if (row < 0 || row >= static_cast<int32_t>(rows_.size())) return;
    const TElement& shown = *rows_[static_cast<size_t>(row)];
    item.Enabled = shown.Enabled();
    item.FontColor = shown.Enabled() ? clWindowText : clGrayText;
    item.Indent = shown.GetDepth();
    item.Image = TemplateElementImage(sources_.drilldowns, shown);
    const auto* branch = AdvCast<TBranchElement>(&shown);
    item.Color = branch ? kTemplateBranchRow : clWindow;
    // The state is an index into TemplateCollapseImages, with -1 for a row without a box. `branch`
    // is dereferenced only after HasCollapseBox has said yes, which therefore must imply a branch.
    item.State = HasCollapseBox(&shown) ? (branch->Collapsed() ? 1 : 0) : -1;
    std::string text;
    shown.GetCaption(text);
    // Captions are encoded so that characters such as < and & in an element's text appear as
    // typed.
    item.Captions()->Add(EncodeHTML(text));
    shown.GetDescription(text);
    item.Captions()->Add(EncodeHTML(text));
  };
  vewElements->OnStateClick = [this](TQelView*, int32_t row) {
    GuardQtCall("TfmeTemplate.vewElementsStateClick", [this, row] {
      if (ToggleRow(row)) Changed();
    });
  };
  vewElements->OnKeyPress = [this](TQelView*, QKeyEvent* event) {
    const QString text = event->text();
    if (text != QStringLiteral("+") && text != QStringLiteral("-")) return;
    auto* branch = AdvCast<TBranchElement>(GetSelected());
    // "-" asks for collapsed and "+" for expanded; a branch already in that state is left alone,
    // so OnChanged does not run for nothing. HasCollapseBox has to answer false for null, since
    // the selected element may be no branch at all.
    if (!HasCollapseBox(branch) || branch->Collapsed() == (text == QStringLiteral("-"))) return;
    branch->SetCollapsed(text == QStringLiteral("-"));
    Changed();
  };
  vewElements->OnDragOver = [this](TQelView*, QWidget* source, QPoint point) {
    // Only drags that start in this view count, because the dragged element is taken to be the
    // selected row.
    if (source != vewElements) return false;
    const int32_t row = RowAt(point);
    return row >= 0 && CanDropElement(GetSelected(), rows_[static_cast<size_t>(row)]);
  };
  vewElements->OnDragDrop = [this](TQelView*, QWidget* source, QPoint point) {
    if (source == vewElements && DropOnRow(RowAt(point))) Changed();
  };
  vewElements->OnResize = [this](TQelView*) { UpdateLayout(); };
}

void TfmeTemplate::BuildPopup() {
  pmElements->setObjectName(QStringLiteral("pmElements"));
  // Ties a menu command to a member operation: Changed runs only when the operation answers true,
  // so a cancelled edit causes no refresh and no OnChanged.
  const auto command = [this](const char* name, const char* caption, const QKeySequence& keys,
                              bool (TfmeTemplate::*operation)()) {
    return AddListMenuCommand(*this, *pmElements, name, caption, keys, [this, operation] {
      if ((this->*operation)()) Changed();
    });
  };
  mnuDrilldown = command("mnuDrilldown", "Dri&lldown", QKeySequence(), &TfmeTemplate::AddDrilldown);
  mnuAdd = command("mnuAdd", "De&tail", QKeySequence(), &TfmeTemplate::AddDetail);
  mnuEdit = command("mnuEdit", "&Edit", QKeySequence(Qt::Key_F2), &TfmeTemplate::EditSelected);
  pmElements->setDefaultAction(mnuEdit);
  mnuDelete =
      command("mnuDelete", "&Delete", QKeySequence(Qt::Key_Delete), &TfmeTemplate::DeleteSelected);
  pmElements->addSeparator();
  mnuCut = command("mnuCut", "Cu&t", QKeySequence(QKeySequence::Cut), &TfmeTemplate::CutSelected);
  mnuCopy =
      command("mnuCopy", "&Copy", QKeySequence(QKeySequence::Copy), &TfmeTemplate::CopySelected);
  mnuPaste = command("mnuPaste", "&Paste", QKeySequence(QKeySequence::Paste),
                     &TfmeTemplate::PasteIntoSelected);
  vewElements->SetPopupMenu(pmElements);
  // Refreshed on opening as well as on selection, since the Paste command depends on the clipboard
  // too, which can change while the selection stays put.
  connect(pmElements, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
  vewElements->SetOnSelect([this](TQelView*, int32_t) { UpdateCommands(); });
  vewElements->OnDblClick = [this](TQelView*) {
    GuardQtCall("TfmeTemplate.vewElementsDblClick", [this] {
      if (EditSelected()) Changed();
    });
  };
}

// With `available` false the selection is not consulted and the default command set applies.
void TfmeTemplate::UpdateCommands(bool available) {
  const TElementCommands commands =
      available ? ElementCommandsOf(GetSelected(), !clipboard_.IsEmpty()) : TElementCommands{};
  mnuDrilldown->setEnabled(commands.add_drilldown);
  mnuAdd->setEnabled(commands.add_detail);
  mnuEdit->setEnabled(commands.edit);
  mnuDelete->setEnabled(commands.remove);
  mnuCut->setEnabled(commands.cut);
  mnuCopy->setEnabled(commands.copy);
  mnuPaste->setEnabled(commands.paste);
}

int32_t TfmeTemplate::RowAt(QPoint point) const {
  const int32_t row = vewElements->ItemAtY(point.y());
  return row >= 0 && row < static_cast<int32_t>(rows_.size()) ? row : -1;
}

// The rows are rebuilt before OnChanged is called, so the listener finds the frame already
// matching the tree.
void TfmeTemplate::Changed() {
  UpdateControls();
  if (OnChanged) OnChanged();
}

// The rows point into the previous template's tree and are dropped at once. The list stays empty
// until UpdateControls fills it; setting the same template again does nothing.
void TfmeTemplate::SetTemplate(TTemplate* template_in) {
  if (template_in == template_) return;
  template_ = template_in;
  rows_.clear();
  vewElements->SetItemCount(0);
}

void TfmeTemplate::UpdateControls() {
  rows_.clear();
  if (template_) rows_ = FlattenElementTree(template_->Root());
  UpdateLayout();
  UpdateCommands();
}

// Fits both columns to their contents, then gives spare width to the first. In a view and frame
// 800 wide with columns of 240 and 320, 592 is less than 800, so the element column becomes 800 -
// 320 - 32 = 448. If the columns do not fit, their widths stay and the view scrolls sideways.
// Without rows the fitting step is skipped.
void TfmeTemplate::UpdateLayout() {
  const int32_t count = static_cast<int32_t>(rows_.size());
  vewElements->SetItemCount(count);
  if (count > 0) {
    vewElements->SizeColumnToItems(1, 0, count - 1);
    vewElements->SizeColumnToItems(0, 0, count - 1);
  }
  TQelColumns& columns = *vewElements->Columns();
  const int32_t element = columns.GetColumn(0)->Width;
  const int32_t description = columns.GetColumn(1)->Width;
  if (element + description + 32 < vewElements->width()) {
    columns.GetColumn(0)->Width = width() - description - 32;
  }
  vewElements->UpdateScrollBars();
  vewElements->viewport()->update();
}

TElement* TfmeTemplate::GetSelected() const {
  const int32_t row = vewElements->ItemIndex();
  return row >= 0 && row < static_cast<int32_t>(rows_.size()) ? rows_[static_cast<size_t>(row)]
                                                              : nullptr;
}

bool TfmeTemplate::EditElement(TElement* element) {
  // The :: is needed to reach the free function; plain EditElement would find this member. A null
  // element answers false before it is dereferenced.
  return element && ::EditElement(this, *element, sources_);
}

// The new element learns its parent before the editor opens but joins the branch only after OK. On
// cancel the TRef lets go of it and the tree is untouched; on success release hands that reference
// to the branch. `element_class` must describe a TElement descendant, as the cast is unchecked.
bool TfmeTemplate::AddChild(const TAdvClassInfo& element_class) {
  auto* branch = AdvCast<TBranchElement>(GetSelected());
  if (!branch) return false;
  TRef<TElement> element(static_cast<TElement*>(element_class.CreateInstance()));
  element->SetParent(branch);
  if (!EditElement(element.get())) return false;
  branch->Add(element.release());
  return true;
}

bool TfmeTemplate::AddDetail() { return AddChild(TDisplayElement::ClassInfo()); }

bool TfmeTemplate::AddDrilldown() { return AddChild(TBranchElement::ClassInfo()); }

// Works like AddChild but places the element just before the selected one, under the same parent.
// IsMovableElement guards the use of Parent, so it must refuse null. The position is looked up
// after the editor closes.
bool TfmeTemplate::InsertDetail() {
  TElement* focused = GetSelected();
  if (!IsMovableElement(focused)) return false;
  TBranchElement* parent = focused->Parent();
  TRef<TElement> element = MakeRef<TDisplayElement>();
  element->SetParent(parent);
  if (!EditElement(element.get())) return false;
  parent->Insert(parent->IndexOf(focused), element.release());
  return true;
}

bool TfmeTemplate::EditSelected() { return EditElement(GetSelected()); }

// After a deletion rows_ still contains the removed element's pointer until UpdateControls runs,
// so nothing may use the rows in between.
bool TfmeTemplate::DeleteSelected() {
  TElement* focused = GetSelected();
  if (!IsMovableElement(focused)) return false;
  if (!Confirm(DeleteElementQuestion(*focused), kTemplateDeleteHelp)) return false;
  return DeleteElementFromParent(*focused);
}

bool TfmeTemplate::CutSelected() { return clipboard_.Cut(GetSelected()); }

bool TfmeTemplate::CopySelected() { return clipboard_.Copy(GetSelected()); }

bool TfmeTemplate::PasteIntoSelected() { return clipboard_.PasteInto(GetSelected()); }

bool TfmeTemplate::ToggleRow(int32_t row) {
  if (row < 0 || row >= static_cast<int32_t>(rows_.size())) return false;
  auto* branch = AdvCast<TBranchElement>(rows_[static_cast<size_t>(row)]);
  if (!HasCollapseBox(branch)) return false;
  branch->ToggleCollapsed();
  return true;
}

// The selection is the dragged element, which works because the view allows only one selected row.
// A drop outside the rows arrives as -1 from RowAt and is refused here.
bool TfmeTemplate::DropOnRow(int32_t row) {
  TElement* dragged = GetSelected();
  if (!dragged || row < 0 || row >= static_cast<int32_t>(rows_.size())) return false;
  return DropElement(*dragged, *rows_[static_cast<size_t>(row)]);
}
