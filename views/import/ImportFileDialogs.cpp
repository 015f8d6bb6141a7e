#include "views/import/ImportFileDialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"

QString ImportQtFilter(const std::string& filter) {
  QStringList filters;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t bar = filter.find('|', start);
    std::string description = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    std::string patterns;
    if (bar == std::string::npos) {
      start = filter.size();
    } else {
      const std::size_t next = filter.find('|', bar + 1);
      patterns = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
      start = next == std::string::npos ? filter.size() : next + 1;
    }
    if (const std::size_t open = description.find(" ("); open != std::string::npos) {
      description.resize(open);
    }
    for (char& c : patterns) {
      if (c == ';') c = ' ';
    }
    filters << ToQString(patterns.empty() ? description : description + " (" + patterns + ")");
  }
  return filters.join(QStringLiteral(";;"));
}

std::vector<std::string> RunImportFileDialog(QWidget* owner, const TImportFileDialog& request) {
  QFileDialog dialog(owner, ToQString(request.title));
  dialog.setObjectName(ToQString(request.object_name));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save       ? QFileDialog::AnyFile
                     : request.several ? QFileDialog::ExistingFiles
                                       : QFileDialog::ExistingFile);
  dialog.setNameFilter(ImportQtFilter(request.filter));
  if (!request.folder.empty()) dialog.setDirectory(ToQString(request.folder));
  if (!request.file.empty()) dialog.selectFile(ToQString(request.file));
  std::vector<std::string> chosen;
  if (RunModal(dialog) != QDialog::Accepted) return chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.push_back(ToStdString(file));
  return chosen;
}
