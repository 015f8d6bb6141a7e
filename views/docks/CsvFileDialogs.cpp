/*
 * Runs one modal file dialog for both directions, with `save` picking the object name, accept mode
 * and file mode; the caller gets a path or an empty string and does the reading or writing itself.
 */
#include "views/docks/CsvFileDialogs.h"

#include <QFileDialog>

#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"

std::string ChooseCsvFile(QWidget* parent, bool save, const std::string& title,
                          const std::string& folder) {
  QFileDialog dialog(parent, ToQString(title));
  dialog.setObjectName(save ? QStringLiteral("sdExport") : QStringLiteral("odImport"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An export may name a file that does not exist yet; an import needs one that does.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!folder.empty()) dialog.setDirectory(ToQString(folder));
  dialog.setNameFilters({QStringLiteral("CSV Files (*.csv)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  if (RunModal(dialog) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : ToStdString(chosen.first());
}
