#pragma once

// The file dialogs of the import's frames, run through the modal road
// (ModalRunners.h) so that tests can answer them. Filters are written as
// pairs "Description|patterns|Description|patterns", patterns separated by
// ";". Main thread only.

#include <string>
#include <vector>

#include <QString>

class QWidget;

// "Storages (*.Storage)|*.Storage|Any File (*.*)|*" as Qt's filter list.
QString ImportQtFilter(const std::string& filter);

struct TImportFileDialog {
  std::string object_name;  // "odStorage", "sdStorage", ...
  std::string title;
  std::string filter;
  std::string folder;  // where it starts
  std::string file;    // the file proposed
  bool save = false;
  bool several = false;  // open: more than one file at once
};

// The chosen files; none when cancelled.
std::vector<std::string> RunImportFileDialog(QWidget* owner, const TImportFileDialog& request);
