#pragma once

// TdlgNames ("Names Editor"): the value editor in a dialog, editing a copy
// of a list of names that the list takes back on OK. Main thread only.

#include "controls/Dialogs.h"

class TAdvStrings;
class TfmeEdit;

class TdlgNames : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgNames(QWidget* parent = nullptr);

  // The frame edits a copy of `names`; on OK `names` takes the copy.
  // Answers whether the dialog closed with OK.
  bool Execute(TAdvStrings& names);

  void UpdateControls() override;

  TfmeEdit* fmeEdit;

 private:
  using TdlgTallador::Execute;
};
