#pragma once

// TdlgProblem: the choice dialog of the troubleshooters. It shows what is
// wrong (HTML), a question and up to three choices (HTML; the third only
// when given); OK waits for a choice. The result is the chosen number 1 to
// 3, or -1 when the dialog was cancelled. Main thread only.

#include <array>
#include <string>

#include "controls/Dialogs.h"

class QRadioButton;
class THTMLLabel;

class TdlgProblem : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgProblem(QWidget* parent = nullptr);

  // Before Execute. The caption is "Profile Problem" until set.
  void SetProblem(const std::string& description, const std::string& question);
  void SetChoices(const std::string& choice1, const std::string& choice2,
                  const std::string& choice3 = {});

  // Shows the dialog; true when closed with OK, Result() then the choice.
  bool Execute() override;
  int32_t Result() const { return result_; }

  THTMLLabel* lblDescription;
  std::array<QRadioButton*, 3> rbChoice;
  std::array<THTMLLabel*, 3> lblChoice;

 protected:
  void LoadControls() override;
  void UpdateControls() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string description_;
  std::string question_;
  std::array<std::string, 3> choices_;
  int32_t result_ = -1;
};
