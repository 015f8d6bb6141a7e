#pragma once

// The wizard bases: TVorWizard, a frame with Back, Next, Finish and Cancel
// that Execute shows in a modal window of 503 x 385; TVorVisualWizard moves
// through TVorPage frames (WizardPages.h) made with pnlPages as parent and
// keeps the buttons in step. Made with CreateInitialised (LifeCycles.h).
// Main thread only.

#include <string>

#include <QFrame>
#include <QPointer>
#include <QSize>

#include "controls/LifeCycles.h"

class QDialog;
class QPushButton;
class TVorPage;

class TVorWizard : public QFrame, public TLifeCycle {
  Q_OBJECT
 public:
  // `owner` (borrowed, may be none): the window the modal window is centred
  // on; else the active window.
  explicit TVorWizard(QWidget* owner = nullptr);

  virtual void UpdateButtons() {}
  virtual void Start();
  virtual void Back();
  virtual void Next();
  // Closes the modal window with OK or Cancel (when the wizard is in it).
  virtual void Finish();
  virtual void Cancel();
  // Runs the wizard in a new modal window; answers whether it was finished.
  virtual bool Execute();

  std::string GetTitle() const;
  void SetTitle(const std::string& title);
  bool GetFinishEnabled() const;
  void SetBackEnabled(bool enabled);
  void SetCancelEnabled(bool enabled);
  void SetFinishEnabled(bool enabled);
  void SetNextEnabled(bool enabled);
  // Finish in place of Next when true; Next in place of Finish when false.
  void SetFinishVisible(bool visible);

  // The modal window while Execute runs, else none.
  QDialog* HostForm() const { return host_form_; }
  // The modal window's fixed size.
  static QSize HostSize();
  // The modal window's parent: the owner's window (the main window), else
  // none.
  QWidget* HostParent() const;

  void btnBackClick();
  void btnNextClick();
  void btnFinishClick();
  void btnCancelClick();

  QWidget* pnlPages;
  QWidget* pnlBottom;
  QFrame* bvlBottom;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnFinish;
  QPushButton* btnCancel;

 private:
  void CloseHost(int result);
  void PlaceHost(QDialog* host) const;

  QPointer<QWidget> owner_;
  QDialog* host_form_ = nullptr;
};

class TVorVisualWizard : public TVorWizard {
  Q_OBJECT
 public:
  using TVorWizard::TVorWizard;

  void UpdateButtons() override;
  // Enters the first page.
  void Start() override;
  // The page's own handler first; then its link when it stayed current.
  void Back() override;
  void Next() override;
  void Finish() override;
  void Cancel() override;
  // Leaves the current page and enters `page`, whose help context (or the
  // wizard's) the modal window takes. Meant for a running Execute.
  virtual void SetCurrent(TVorPage* page);

  TVorPage* Current() const { return current_; }
  // Borrowed: the wizard owns its pages.
  TVorPage* FirstPage = nullptr;

 private:
  TVorPage* current_ = nullptr;
};
