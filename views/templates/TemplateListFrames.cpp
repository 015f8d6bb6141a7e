/*
 * Shows a borrowed catalogue as a two-column list and turns popup commands, double clicks and link
 * clicks into operations on it. The view asks RowData for texts by row number, so a row is an
 * index into the catalogue, and sorting reorders the catalogue itself. Input goes through
 * RunCommand, which hands it to OnCommand when that is set, or else runs the frame's own operation
 * and calls UpdateControls if something changed. SetTemplates and SetCurrent refresh nothing, so
 * UpdateControls has to follow them, as it must any outside change to the catalogue.
 */
#include "views/templates/TemplateListFrames.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/QtGuards.h"
#include "reports/templates/Templates.h"
#include "views/templates/ListCommands.h"
#include "views/templates/TemplateCatalogueRules.h"
#include "views/templates/TemplateDialogs.h"

namespace {

// The bytes run blue, green, red from the high end, so FF is the blue part.
constexpr TColor kTemplateListOddRow = 0xFFF0F0;  // RGB 240, 240, 255
constexpr int32_t kTemplateListDeleteHelp = 73;
constexpr int32_t kTemplateEditHelp = 96;
constexpr int32_t kTemplateNewHelp = 55;  // a new or a copied template

}  // namespace

// The view and the menu are Qt children of the frame, which deletes them. Both exist before the
// body runs, since BuildPopup attaches the one to the other. The focus proxy sends focus given to
// the frame on to the list.
TfmeTemplates::TfmeTemplates(QWidget* parent)
    : TfmeTallador(parent), vewTemplates(new TQelView(this)), pmTemplates(new QMenu(this)) {
  setObjectName(QStringLiteral("fmeTemplates"));
  SetupView();
  BuildPopup();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(vewTemplates, 1);
  setFocusProxy(vewTemplates);
}

void TfmeTemplates::SetupView() {
  vewTemplates->setObjectName(QStringLiteral("vewTemplates"));
  vewTemplates->setAccessibleName(QStringLiteral("Templates"));
  vewTemplates->setFocusPolicy(Qt::StrongFocus);
  vewTemplates->horizontalScrollBar()->setAccessibleName(
      QStringLiteral("Scroll templates sideways"));
  vewTemplates->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll templates"));
  vewTemplates->SetMultiSelect(true);
  vewTemplates->SetAcceptFiles(true);
  TQelColumn* name = vewTemplates->Columns()->AddColumn();
  name->Header = "Templates";
  name->Width = 240;
  TQelColumn* description = vewTemplates->Columns()->AddColumn();
  description->Header = "Description";
  description->Width = 420;
  vewTemplates->OnData = [this](TQelView*, int32_t row, TQelItem& item) { RowData(row, item); };
  // `row` goes into the search and is overwritten by its result. A negative result means no match,
  // and the caller must then ignore `row`.
  vewTemplates->OnFind = [this](TQelView*, const std::string& text, int32_t& row) {
    if (!templates_) return false;
    row = FindTemplateRow(*templates_, row, text);
    return row >= 0;
  };
  // The click sets the sort column, and UpdateControls reads it back and does the sorting.
  vewTemplates->OnColumnClick = [this](TQelView* view, TQelColumn* column) {
    GuardQtCall("TfmeTemplates.vewTemplatesColumnClick", [this, view, column] {
      view->Columns()->SortByColumn(view->Columns()->IndexOf(column), TQelSortOrder::Ascending);
      UpdateControls();
    });
  };
}

void TfmeTemplates::BuildPopup() {
  pmTemplates->setObjectName(QStringLiteral("pmTemplates"));
  // The inner lambda copies `which`, because the action runs long after BuildPopup and its locals
  // are gone.
  const auto command = [this](const char* name, const char* caption, const QKeySequence& keys,
                              TTemplateListCommand which) {
    return AddListMenuCommand(*this, *pmTemplates, name, caption, keys,
                              [this, which] { RunCommand(which); });
  };
  mnuFollow = command("mnuFollow", "Dri&lldown", QKeySequence(), TTemplateListCommand::Follow);
  pmTemplates->addSeparator();
  mnuAddTemplate =
      command("mnuAddTemplate", "&Add", QKeySequence(Qt::Key_Insert), TTemplateListCommand::Add);
  mnuEditTemplate =
      command("mnuEditTemplate", "&Edit", QKeySequence(Qt::Key_F2), TTemplateListCommand::Edit);
  // The default item matches the double click below: both run Edit.
  pmTemplates->setDefaultAction(mnuEditTemplate);
  mnuDeleteTemplate = command("mnuDeleteTemplate", "&Delete", QKeySequence(Qt::Key_Delete),
                              TTemplateListCommand::Delete);
  mnuDuplicateTemplate = command("mnuDuplicateTemplate", "D&uplicate", QKeySequence(),
                                 TTemplateListCommand::Duplicate);
  pmTemplates->addSeparator();
  mnuRun = command("mnuRun", "&Run", QKeySequence(), TTemplateListCommand::Run);
  vewTemplates->SetPopupMenu(pmTemplates);
  connect(pmTemplates, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
  // Refreshing on aboutToShow alone would not do: the shortcuts work without opening the menu, and
  // a disabled action ignores its key, so the states must follow the selection too.
  vewTemplates->SetOnSelect([this](TQelView*, int32_t) { UpdateCommands(); });
  vewTemplates->OnDblClick = [this](TQelView*) { RunCommand(TTemplateListCommand::Edit); };
  vewTemplates->OnLink = [this](TQelView*, int32_t, const std::string&) {
    RunCommand(TTemplateListCommand::Follow);
  };
  // The names are collected before the owner is called, so it gets plain strings and never the
  // drop handle. A drop without files is not reported.
  vewTemplates->OnDropFiles = [this](TQelView*, TDropHandle drop) {
    std::vector<std::string> files;
    const int32_t count = UiServices().DroppedFileCount(drop);
    for (int32_t i = 0; i < count; ++i) files.push_back(UiServices().DroppedFile(drop, i));
    if (OnDropFiles && !files.empty()) OnDropFiles(files);
  };
}

// With OnCommand set the frame neither runs the operation nor refreshes; both are then up to the
// owner.
void TfmeTemplates::RunCommand(TTemplateListCommand command) {
  GuardQtCall("TfmeTemplates.Command", [this, command] {
    if (OnCommand) {
      OnCommand(command);
      return;
    }
    bool changed = false;
    switch (command) {
      case TTemplateListCommand::Add:
        changed = Add();
        break;
      case TTemplateListCommand::Edit:
        changed = EditSelected();
        break;
      case TTemplateListCommand::Delete:
        changed = Delete();
        break;
      case TTemplateListCommand::Duplicate:
        changed = Duplicate();
        break;
      // These two have no operation in the frame, so without an owner they change nothing.
      case TTemplateListCommand::Follow:
      case TTemplateListCommand::Run:
        break;
    }
    if (changed) UpdateControls();
  });
}

void TfmeTemplates::UpdateCommands() {
  const TTemplateListCommands commands =
      TemplateListCommandsOf(GetSelected() != nullptr, static_cast<int32_t>(SelectedRows().size()),
                             templates_ ? templates_->Count() : 0, isVisible());
  // Follow also needs OnCommand, since RunCommand does nothing for it otherwise.
  mnuFollow->setEnabled(commands.follow && OnCommand);
  mnuAddTemplate->setEnabled(commands.add);
  mnuEditTemplate->setEnabled(commands.edit);
  mnuDeleteTemplate->setEnabled(commands.remove);
  mnuDuplicateTemplate->setEnabled(commands.duplicate);
  // Run starts out disabled on each update. OnUpdateCommands comes last so that the owner's
  // settings, such as enabling Run, are not overwritten here.
  mnuRun->setEnabled(false);
  if (OnUpdateCommands) OnUpdateCommands();
}

// A row outside the catalogue leaves the item untouched, which covers a view whose row count is
// older than the catalogue. Row 0 gets the window colour, row 1 the tinted one, and so on.
void TfmeTemplates::RowData(int32_t row, TQelItem& item) {
  if (!templates_ || row < 0 || row >= templates_->Count()) return;
  const TTemplate& shown = *templates_->GetTemplate(row);
  item.Color = row % 2 == 0 ? clWindow : kTemplateListOddRow;
  // Escaping comes before FormatName adds its tags; the other way round the tags themselves would
  // be escaped and shown as text.
  item.Captions()->Add(FormatName(EncodeHTML(shown.Name())));
  item.Captions()->Add(EncodeHTML(TemplateListDescription(shown.Description())));
}

std::string TfmeTemplates::FormatName(const std::string& name) const {
  return "<b><a>" + name + "</a></b>";
}

// Sorts first, then sets the row count, then repairs the focus, and updates the commands last
// because they depend on the count and the selection. Row numbers taken before this call may stand
// for other templates afterwards.
void TfmeTemplates::UpdateControls() {
  TQelColumns& columns = *vewTemplates->Columns();
  const int32_t count = templates_ ? templates_->Count() : 0;
  columns.GetColumn(0)->Footer = "Total: 0";
  if (templates_) {
    columns.GetColumn(0)->Footer = TemplateListFooter(*templates_);
    SortTemplateCatalogue(*templates_, columns.SortColumn(), columns.SortDirection());
  }
  vewTemplates->SetItemCount(count);
  // If the focus is on no valid row, for instance still on row 4 when only four rows remain, it
  // goes to the first row.
  if (count > 0 && !vewTemplates->ValidRow(vewTemplates->ItemIndex()))
    vewTemplates->SetItemIndex(0);
  vewTemplates->UpdateScrollBars();
  vewTemplates->viewport()->update();
  UpdateCommands();
}

bool TfmeTemplates::EditTemplate(TTemplate* template_) {
  return template_ && EditTemplateProperties(this, *template_, templates_, kTemplateEditHelp);
}

// Takes over the caller's reference at once, so each early return drops the template. Only after
// OK does release() pass that reference to the catalogue. `template_in` must not be null, as it is
// dereferenced for the dialog.
bool TfmeTemplates::AppendEdited(TTemplate* template_in) {
  TRef<TTemplate> template_(template_in);
  if (!templates_ || !EditTemplateProperties(this, *template_, templates_, kTemplateNewHelp)) {
    return false;
  }
  templates_->Add(template_.release());
  return true;
}

// Works on a clone, so cancelling leaves the selected template as it was. The name is set first so
// that the dialog opens with it.
bool TfmeTemplates::Duplicate() {
  const TTemplate* selected = GetSelected();
  if (!selected || !templates_) return false;
  TTemplate* copy = AdvClone(selected);
  copy->SetName(DuplicateTemplateName(selected->Name()));
  return AppendEdited(copy);
}

bool TfmeTemplates::Add() { return AppendEdited(new TTemplate()); }

bool TfmeTemplates::EditSelected() { return EditTemplate(GetSelected()); }

bool TfmeTemplates::Delete() {
  if (!templates_) return false;
  const std::vector<int32_t> rows = SelectedRows();
  // The current template wins over the selected rows: with one current and three rows selected,
  // just the current one is deleted. A single selected row takes the same path, to get the
  // question about that template.
  TTemplate* one = current_;
  if (!one && rows.size() == 1 && rows[0] < templates_->Count())
    one = templates_->GetTemplate(rows[0]);
  if (one) {
    if (!Confirm(DeleteTemplateQuestion(*one), kTemplateListDeleteHelp)) return false;
    templates_->Remove(one);
    // Cleared because the removed template may no longer exist, and GetSelected would otherwise
    // still return it.
    current_ = nullptr;
    return true;
  }
  // With nothing selected the first test ends the call before any question is asked.
  if (rows.empty() || !Confirm("Are you sure you want to delete the selected templates?",
                               kTemplateListDeleteHelp)) {
    return false;
  }
  DeleteTemplateRows(*templates_, rows);
  // The selection is kept by row number, and after the deletion those numbers would mark other
  // templates.
  vewTemplates->ClearSelection(true);
  return true;
}

// Uses the focused row, not the selected ones, so Edit and Duplicate act on one template even when
// several are selected.
TTemplate* TfmeTemplates::GetSelected() const {
  if (current_) return current_;
  const int32_t row = vewTemplates->ItemIndex();
  return templates_ && row >= 0 && row < templates_->Count() ? templates_->GetTemplate(row)
                                                             : nullptr;
}

std::vector<int32_t> TfmeTemplates::SelectedRows() const {
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < vewTemplates->ItemCount(); ++row) {
    if (vewTemplates->IsSelected(row)) rows.push_back(row);
  }
  return rows;
}
