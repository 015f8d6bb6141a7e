#include "views/import/InputDialogMakers.h"

#include <QtGlobal>

#include <string>

#include "views/import/FolderDialogs.h"
#include "views/import/InputDialogs.h"
#include "views/import/SqlHostDialogs.h"
#include "views/import/SqlServerDialogs.h"

namespace {

using TInputDialogMaker = TLifePtr<TdlgInput> (*)(QWidget* parent);

template <class Dialog>
TLifePtr<TdlgInput> MakeInputDialogOf(QWidget* parent) {
  TLifePtr<TdlgInput> dialog(new Dialog(parent));
  dialog->RunInitialise();
  return dialog;
}

struct TInputDialogClass {
  std::string_view name;
  TInputDialogMaker make;
};

constexpr TInputDialogClass kInputDialogClasses[] = {
    {"TdlgFile", &MakeInputDialogOf<TdlgFile>},
    {"TdlgGZipFile", &MakeInputDialogOf<TdlgGZipFile>},
    {"TdlgFolder", &MakeInputDialogOf<TdlgFolder>},
    {"TdlgSQLServer", &MakeInputDialogOf<TdlgSQLServer>},
    {"TdlgSQLTable", &MakeInputDialogOf<TdlgSQLTable>},
    {"TdlgZipfile", &MakeInputDialogOf<TdlgZipfile>},
    {"TdlgSqlHost", &MakeInputDialogOf<TdlgSqlHost>},
};

const TInputDialogClass* FindInputDialogClass(std::string_view name) {
  for (const TInputDialogClass& entry : kInputDialogClasses) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace

bool HasInputDialog(std::string_view dialog_class) {
  return FindInputDialogClass(dialog_class) != nullptr;
}

TLifePtr<TdlgInput> MakeInputDialog(std::string_view dialog_class, QWidget* parent) {
  const TInputDialogClass* entry = FindInputDialogClass(dialog_class);
  if (!entry) {
    qWarning("No input dialog class named '%s'", std::string(dialog_class).c_str());
    return nullptr;
  }
  return entry->make(parent);
}
