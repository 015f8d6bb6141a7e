#pragma once

// The property dialogs of inputs. TdlgInput shows what every input has (name,
// size, dates, hits, issues) and edits its Enabled flag; each input class
// has its own dialog on it (TdlgFile, TdlgGZipFile, TdlgZipfile,
// TdlgSQLTable here; the folder, database server and host dialogs in their
// own files). The caller sets the input and the borrowed helpers, then runs
// Execute. Main thread only.

#include "controls/Dialogs.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TBrowseModule;
class TInput;
class TMetrics;
class TQelCheckBox;
class TAdvHTMLHelp;

class TdlgInput : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgInput(QWidget* parent = nullptr);

  // All borrowed.
  TInput* Input() const { return input_; }
  void SetInput(TInput* input) { input_ = input; }
  TMetrics* Metrics() const { return metrics_; }
  void SetMetrics(TMetrics* metrics) { metrics_ = metrics; }
  TBrowseModule* BrowseModule() const { return browse_module_; }
  void SetBrowseModule(TBrowseModule* module) { browse_module_ = module; }
  TAdvHTMLHelp* HelpObject() const { return help_; }
  void SetHelpObject(TAdvHTMLHelp* help) { help_ = help; }

  // Runs only when an input is set; false otherwise.
  bool Execute() override;
  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // The input's issues in the issues dialog; the dialog is refreshed when
  // that ends with OK.
  void Review();
  void btnReviewClick() { Review(); }

  QLineEdit* edtName;
  QLabel* lblSizeCaption;
  QLabel* lblSize;
  QLabel* lblModified;
  TQelCheckBox* chkEnabled;
  QLabel* lblImported;
  QLabel* lblReview;
  QPushButton* btnReview;
  QLabel* lblHits;

 protected:
  // The size unit of the metrics (megabytes without metrics).
  int SizeUnit() const;
  // Where descendants add their rows.
  QFormLayout* Rows() const { return rows_; }

 private:
  TInput* input_ = nullptr;
  TMetrics* metrics_ = nullptr;
  TBrowseModule* browse_module_ = nullptr;
  TAdvHTMLHelp* help_ = nullptr;
  QFormLayout* rows_;
};

// A row of the time-out box followed by "seconds", for the database dialogs.
QWidget* NewTimeoutRow(QWidget* parent, QLineEdit* edit);

class TdlgFile : public TdlgInput {
  Q_OBJECT
 public:
  explicit TdlgFile(QWidget* parent = nullptr);
};

class TdlgGZipFile : public TdlgFile {
  Q_OBJECT
 public:
  explicit TdlgGZipFile(QWidget* parent = nullptr);

  void LoadControls() override;

  QLabel* lblCompressed;
};

class TdlgZipfile : public TdlgInput {
  Q_OBJECT
 public:
  explicit TdlgZipfile(QWidget* parent = nullptr);
};

class TdlgSQLTable : public TdlgInput {
  Q_OBJECT
 public:
  explicit TdlgSQLTable(QWidget* parent = nullptr);
};
