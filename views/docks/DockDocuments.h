#pragma once

// TdckDocument: a dock whose content is a document file, with New, Open,
// Save, Add, Edit and Delete steps around file dialogs named after the dock
// ("Open Templates ...", the user folder of the dock's name, the filter
// "Templates (*.Templates)|*.Tem*"). Each Do step answers whether something
// changed; the handlers refresh the dock then. Main thread only.

#include <string>

#include "views/docks/DockTalladors.h"

class QFileDialog;
class QString;

// "Templates (*.Templates)|*.Tem*" as Qt's file dialogs write a filter.
QString DocumentQtFilter(const std::string& filter);

class TdckDocument : public TdckTallador {
  Q_OBJECT
 public:
  explicit TdckDocument(QWidget* parent = nullptr);

  virtual bool DoNew() { return false; }
  virtual bool DoOpen();
  virtual bool DoSave();
  virtual bool OpenFile(const std::string& /*file*/) { return true; }
  virtual bool SaveFile(const std::string& /*file*/) { return true; }
  virtual bool DoAdd() { return false; }
  virtual bool DoEdit() { return false; }
  virtual bool DoDelete() { return false; }
  // The dock's name.
  virtual std::string GetExtension() const { return DockName(); }
  virtual std::string GetFilter() const;
  virtual std::string GetDefaultFileName() const { return {}; }

  void mnuNewClick();
  void mnuOpenClick();
  void mnuSaveClick();
  void mnuAddClick();
  void mnuEditClick();
  void mnuDeleteClick();

  QMenu* pmDocument;
  QAction* mnuAdd;
  QAction* mnuEdit;
  QAction* mnuDelete;

 private:
  // The chosen file, or "" when the dialog was cancelled.
  std::string ChooseFile(bool save, const std::string& title);
};
