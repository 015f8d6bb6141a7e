#pragma once

// TdlgStorage, "Storage Properties": one storage's file name, facts, log
// format and read-only state. A new name moves the file when the dialog
// closes with OK (a failed move keeps the dialog open and says why); after
// OK the storage takes the name and a changed format, its file the
// read-only state, and the storage is saved unless it could only be read.
// Main thread only.

#include "controls/Dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TLoaderEngine;
class TMetrics;
class TStorage;
class TfmeFormat;

class TdlgStorage : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgStorage(QWidget* parent = nullptr);

  // All borrowed; set before Execute.
  void SetStorage(TStorage* storage) { storage_ = storage; }
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }
  void SetLoaderEngine(TLoaderEngine* engine) { engine_ = engine; }

  bool Execute() override;
  void LoadControls() override;
  void UpdateControls() override;
  void SaveControls() override;
  // The properties of the chosen format; the dialog refreshes after OK.
  void btnPropertiesClick();
  void fmeFormatcboFormatsChange();
  // Closing with OK moves the storage file to a new name first; false
  // keeps the dialog open.
  bool FormCloseQuery(int result);
  void done(int result) override;

  QLineEdit* edtName;
  QLabel* lblSize;
  QLabel* lblHits;
  QLabel* lblContains;
  QLabel* lblDays;
  QLabel* lblType;
  QLabel* lblCreated;
  TfmeFormat* fmeFormat;
  QPushButton* btnProperties;
  QCheckBox* chkReadOnly;

 protected:
  void Initialise() override;

 private:
  TStorage* storage_ = nullptr;
  const TMetrics* metrics_ = nullptr;
  TLoaderEngine* engine_ = nullptr;
};
