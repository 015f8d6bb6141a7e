#pragma once

// TfmeRelative: the last N days, weeks, months, quarters or years, editing
// a relative filter. The "Last" box takes digits only; the check box's
// caption names the chosen unit ("Include current week."). Main thread
// only.

#include <functional>
#include <string>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TQelCheckBox;
class TRelativeFilter;

class TfmeRelative : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeRelative(QWidget* parent = nullptr);
  ~TfmeRelative() override;

  // The frame's own filter; the owner assigns from and to it.
  TRelativeFilter& Filter() const { return *filter_; }

  void LoadControls() override;
  // "Last" from the text without thousand separators (0 when it is not a
  // number), the unit and the box.
  void SaveControls() override;
  // The box's caption from the chosen unit.
  void UpdateControls() override;
  virtual bool IsValid() const;
  virtual std::string GetDescription() const;

  // After the text, the unit or the box changed (the wizard refreshes its
  // page from it).
  std::function<void(TfmeRelative* sender)> OnChange;

  QLabel* lblLast;
  QLineEdit* edtLast;
  QComboBox* cboPeriods;
  TQelCheckBox* chkNow;

 protected:
  void edtLastChange();
  void cboPeriodsChange();

 private:
  TRef<TRelativeFilter> filter_;
  bool loading_ = false;
};
