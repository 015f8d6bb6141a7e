#pragma once

// TdlgTemplate: "Template Properties", the name and description of a
// template. OK keeps the dialog open, with the reason, while the name is
// empty or names another template of the catalogue (a change of case alone
// is allowed). Main thread only.

#include <cstdint>

#include "controls/Dialogs.h"

class QLineEdit;
class QPlainTextEdit;
class TTemplate;
class TTemplates;

class TdlgTemplate : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgTemplate(QWidget* parent = nullptr);

  // Borrowed: the template edited (changed only on OK) and the catalogue
  // its name must be unique in.
  void SetTemplate(TTemplate* edited) { template_ = edited; }
  void SetTemplates(const TTemplates* templates) { templates_ = templates; }

  void LoadControls() override;
  void SaveControls() override;
  // Whether OK may close the dialog; tells the reason when not.
  bool FormCloseQuery();

  QLineEdit* edtName;
  QPlainTextEdit* memDescription;

 protected:
  void done(int result) override;
  void showEvent(QShowEvent* event) override;

 private:
  TTemplate* template_ = nullptr;
  const TTemplates* templates_ = nullptr;
};

// Runs "Template Properties" on the template with the help topic; true
// after OK.
bool EditTemplateProperties(QWidget* parent, TTemplate& template_, const TTemplates* templates,
                            int32_t help_topic);
