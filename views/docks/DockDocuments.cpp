/*
 * Builds the document dock's popup menu and runs its file dialogs. A menu choice goes through a
 * guarded call to its click handler, which calls the virtual Do step and updates the controls when
 * that step answers true. Opening and saving first ask for a file and then pass it to the virtual
 * OpenFile or SaveFile, so a derived dock can replace either the whole step or just the file work.
 */
#include "views/docks/DockDocuments.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include "app/Talladors.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/docks/DockTexts.h"

// "Templates (*.Templates)|*.Tem*" is cut at the bar, loses the bracketed part of its description
// and becomes "Templates (*.Tem*)"; text without a bar passes unchanged.
QString DocumentQtFilter(const std::string& filter) {
  const std::size_t bar = filter.find('|');
  if (bar == std::string::npos) return ToQString(filter);
  std::string description = filter.substr(0, bar);
  if (const std::size_t open = description.find(" ("); open != std::string::npos) {
    description.resize(open);
  }
  return ToQString(description + " (" + filter.substr(bar + 1) + ")");
}

TdckDocument::TdckDocument(QWidget* parent)
    : TdckTallador(parent),
      pmDocument(new QMenu(this)),
      mnuAdd(new QAction(QStringLiteral("Add"), this)),
      mnuEdit(new QAction(QStringLiteral("Edit"), this)),
      mnuDelete(new QAction(QStringLiteral("Delete"), this)) {
  pmDocument->setObjectName(QStringLiteral("pmDocument"));
  const std::pair<QAction*, void (TdckDocument::*)()> items[] = {
      {mnuAdd, &TdckDocument::mnuAddClick},
      {mnuEdit, &TdckDocument::mnuEditClick},
      {mnuDelete, &TdckDocument::mnuDeleteClick}};
  for (const auto& [action, handler] : items) {
    // The object name is built from the caption, so "Add" gives "mnuAdd"; changing a caption
    // changes the name too.
    action->setObjectName(QStringLiteral("mnu") + action->text());
    pmDocument->addAction(action);
    connect(action, &QAction::triggered, this, [this, handler] {
      GuardQtCall("TdckDocument.mnuClick", [this, handler] { (this->*handler)(); });
    });
  }
}

std::string TdckDocument::GetFilter() const { return DocumentFilter(GetExtension()); }

std::string TdckDocument::ChooseFile(bool save, const std::string& title) {
  QFileDialog dialog(this, ToQString(title));
  dialog.setObjectName(save ? QStringLiteral("sdDocument") : QStringLiteral("odDocument"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Without an application the dialog keeps its own starting folder.
  if (const TTallador* application = Context().application) {
    dialog.setDirectory(ToQString(application->UserFolderOf(DockName())));
  }
  dialog.setNameFilter(DocumentQtFilter(GetFilter()));
  dialog.setDefaultSuffix(ToQString(GetExtension()));
  dialog.selectFile(ToQString(GetDefaultFileName()));
  if (RunModal(dialog) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : ToStdString(chosen.first());
}

bool TdckDocument::DoOpen() {
  const std::string file = ChooseFile(false, "Open " + DockName() + " ...");
  // A cancelled dialog answers false without reaching OpenFile.
  return !file.empty() && OpenFile(file);
}

bool TdckDocument::DoSave() {
  const std::string file = ChooseFile(true, "Save " + GetExtension() + " ...");
  return !file.empty() && SaveFile(file);
}

void TdckDocument::mnuNewClick() {
  if (DoNew()) UpdateControls();
}
// The answer is dropped here and in saving, so neither handler calls UpdateControls; an override
// that needs a refresh does it itself.
void TdckDocument::mnuOpenClick() { DoOpen(); }
void TdckDocument::mnuSaveClick() { DoSave(); }
void TdckDocument::mnuAddClick() {
  if (DoAdd()) UpdateControls();
}
void TdckDocument::mnuEditClick() {
  if (DoEdit()) UpdateControls();
}
void TdckDocument::mnuDeleteClick() {
  if (DoDelete()) UpdateControls();
}
