#pragma once

// TfmeTemplates: the templates of a catalogue ("Templates", "Description"),
// several selectable, the name drawn as a link. Templates are added,
// duplicated, edited and deleted through "Template Properties"; a header
// click sorts the catalogue itself (the order it is saved in); typing finds
// a template by the start of its name; files may be dropped on it (the
// owner opens them). The popup ("Drilldown", "Add" Insert, "Edit" F2,
// "Delete" Del, "Duplicate", "Run") offers what the task pad offers; its
// commands go to the owner when it takes them (OnCommand), else the frame
// runs its own operation. Main thread only.

enum class TTemplateListCommand { Follow, Add, Edit, Delete, Duplicate, Run };

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/Frames.h"
#include "views/templates/TemplateCatalogueRules.h"

class QAction;
class QMenu;
class TQelItem;
class TQelView;
class TTemplate;
class TTemplates;

class TfmeTemplates : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeTemplates(QWidget* parent = nullptr);

  // Borrowed.
  void SetTemplates(TTemplates* templates) { templates_ = templates; }
  TTemplates* Templates() const { return templates_; }
  // The template the owner shows; none while the list is shown.
  void SetCurrent(TTemplate* current) { current_ = current; }
  TTemplate* Current() const { return current_; }

  // The footer, the catalogue sorted as the header says, the rows.
  void UpdateControls() override;
  // The first column's text of a name (already escaped): a bold link.
  virtual std::string FormatName(const std::string& name) const;
  // The row's texts and colours.
  virtual void RowData(int32_t row, TQelItem& item);

  // "Template Properties" on the template; false for none or on Cancel.
  virtual bool EditTemplate(TTemplate* template_);
  // A copy of the selected template named "Copy of <name>", appended on OK.
  virtual bool Duplicate();
  // A new, empty template, appended on OK.
  virtual bool Add();
  virtual bool EditSelected();
  // The current or the one selected template after its question, else the
  // selected ones after theirs.
  virtual bool Delete();
  // The current template, else the one at the focused row; none.
  virtual TTemplate* GetSelected() const;
  // The selected rows in ascending order.
  std::vector<int32_t> SelectedRows() const;

  // The popup's items enabled by the selection; the owner adjusts them
  // afterwards (OnUpdateCommands).
  void UpdateCommands();

  std::function<void(TTemplateListCommand command)> OnCommand;
  std::function<void()> OnUpdateCommands;
  // Files dropped on the list: their names, in order.
  std::function<void(const std::vector<std::string>& files)> OnDropFiles;

  TQelView* vewTemplates;
  QMenu* pmTemplates;
  QAction* mnuFollow;
  QAction* mnuAddTemplate;
  QAction* mnuEditTemplate;
  QAction* mnuDeleteTemplate;
  QAction* mnuDuplicateTemplate;
  QAction* mnuRun;

 private:
  void SetupView();
  void BuildPopup();
  void RunCommand(TTemplateListCommand command);
  // The new or copied template edited, then appended to the catalogue.
  bool AppendEdited(TTemplate* template_);

  TTemplates* templates_ = nullptr;
  TTemplate* current_ = nullptr;
};
