#pragma once

// The file dialog of the docks' CSV imports and exports: "CSV Files
// (*.csv)" and "All files", started in a folder with no file name filled
// in. Main thread only.

#include <string>

class QWidget;

// The chosen file, or "" when the dialog was cancelled. `folder` "" keeps
// the dialog's own start.
std::string ChooseCsvFile(QWidget* parent, bool save, const std::string& title,
                          const std::string& folder);
