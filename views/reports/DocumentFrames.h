#pragma once

// TfmeDocument: the choice of a report's document format (web document as a
// report container, MHT or loose HTML; Word; CSV; text). Word's
// "Compatibility mode" (a document converted by the office suite) is offered
// only while that converter runs. GetFormat and SetFormat follow
// ExportWizardRules.h. Main thread only.

#include <cstdint>
#include <functional>

#include "controls/Frames.h"
#include "views/reports/ExportWizardRules.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

class TfmeDocument : public TfmeTallador {
  Q_OBJECT
 public:
  // Word's availability is asked of the running application (once: it starts
  // the converter); none: not available.
  explicit TfmeDocument(QWidget* parent = nullptr);

  // Overrides what the application answered (before use).
  void SetWordAvailable(bool available);
  bool WordAvailable() const { return word_available_; }

  uint8_t GetFormat() const;
  void SetFormat(uint8_t format);
  TDocumentChoice Choice() const;
  // Enables the sub-choices of the checked main button.
  void UpdateOptions();
  void UpdateControls() override { UpdateOptions(); }

  // A button was clicked (after UpdateOptions).
  std::function<void()> OnChange;

  QRadioButton* rbHTML;
  QRadioButton* rbVxr;
  QRadioButton* rbMHT;
  QRadioButton* rbLoose;
  QRadioButton* rbRTF;
  QCheckBox* cbxWordCompatibility;
  QLabel* lblWordCompatibility;
  QLabel* lblRTF;
  QRadioButton* rbCSV;
  QLabel* lblCSV;
  QRadioButton* rbText;
  QLabel* lblText;

 private:
  void DocumentOptionClicked();

  bool word_available_ = false;
  // Exclusive while the user clicks; SetFormat may clear them.
  QButtonGroup* main_group_;
  QButtonGroup* web_group_;
};
