#pragma once

// The application's wizard base: a first and a last outer page sharing
// their pictures, the settings font, back links set while moving forward
// (so Back returns to the page the user came from), hooks around Execute,
// a busy cursor, and hand-over of page switching to a host wizard.
// Main thread only.

#include "controls/BusyCursors.h"
#include "controls/WizardPages.h"
#include "controls/Wizards.h"

class TwizTallador : public TVorVisualWizard {
  Q_OBJECT
 public:
  explicit TwizTallador(QWidget* owner = nullptr);

  // Runs the wizard's page handler, then follows the current page's
  // NextPage, leaving a back link on it.
  void Next() override;
  // BeforeExecute, the wizard, and AfterExecute only when finished.
  bool Execute() override;
  // Handed to Host when there is one.
  void SetCurrent(TVorPage* page) override;
  // The wait cursor over the program while busy.
  void SetBusy(bool flag);
  bool GetBusy() const { return busy_.Busy(); }

  TVorOuterPage* pgFirst;
  TVorOuterPage* pgLast;
  // The wizard that switches the pages instead of this one (borrowed).
  TVorVisualWizard* Host = nullptr;

 protected:
  // Links the first page, shares pgFirst's pictures with pgLast and every
  // inner page, and applies the settings font.
  void Initialise() override;
  // Load the model into the pages; save the result after Finish.
  virtual void BeforeExecute() {}
  virtual void AfterExecute() {}

 private:
  TBusyCursor busy_;
};
