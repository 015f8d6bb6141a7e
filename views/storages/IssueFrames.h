#pragma once

// TfmeIssues: the list of import issues, inputs with their issues below
// them when expanded, and the offending log line of the focused issue. Its
// operations act on the focused row and answer true when they acted; the
// rows and texts come from TIssueRows. Main thread only.

#include <memory>
#include <string>

#include "controls/Frames.h"
#include "views/storages/IssueRows.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class TAdvHTMLHelp;
class TBrowseModule;
class TQelImageList;
class TQelView;

class TfmeIssues : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeIssues(QWidget* parent = nullptr);
  ~TfmeIssues() override;

  // All borrowed; the storage may be none.
  void SetInputs(TInputs* inputs) { rows_.SetInputs(inputs); }
  TInputs* Inputs() const { return rows_.Inputs(); }
  void SetBrowse(TBrowseModule* browse) { browse_ = browse; }
  void SetHelp(TAdvHTMLHelp* help) { help_ = help; }
  void SetStorage(TStorage* storage) { rows_.SetStorage(storage); }
  const TIssueRows& Rows() const { return rows_; }

  void UpdateControls() override;
  void UpdateLayout() override;

  virtual void AddInputs(TInputs& inputs);
  // Writes every offending line to `file`; false when it cannot be written.
  virtual bool WriteLines(const std::string& file);
  virtual TInput* GetCurrentInput() const;
  virtual TInput* GetFocusedInput() const;
  virtual TInputIssue* GetFocusedIssue() const;
  virtual bool GetLine(std::string& text) const;
  virtual bool IsEmpty() const { return rows_.Count() == 0; }
  virtual bool GetReport(std::string& text) const;
  virtual bool CopyToClipboard();
  // Asks for the file (sdReview), then WriteLines with the frame busy.
  virtual bool Export();
  virtual bool Dismiss();
  virtual bool DismissAll();
  virtual bool ShowHelp();
  virtual bool EmailSupport();
  virtual bool OpenFolder();
  virtual void Expand(TInput* input);
  virtual void Collapse(TInput* input);

  // The support mail's text: the application's, with the storage's facts.
  void GetSupportInfo(TAdvObject* sender, std::string& subject_prefix, std::string& body) const;

  TQelView* vewIssues;
  QWidget* pnlLine;
  QLabel* lblLine;
  QLineEdit* edtLine;
  QFileDialog* sdReview;

 protected:
  void Initialise() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void vewIssuesSelect();
  void vewIssuesColumnClick(int32_t column);
  void vewIssuesStateClick();

  TIssueRows rows_;
  TBrowseModule* browse_ = nullptr;
  TAdvHTMLHelp* help_ = nullptr;
  std::unique_ptr<TQelImageList> ilInputs_;
  std::unique_ptr<TQelImageList> ilStates_;
};
