#pragma once

// The name dialog ("Name"): one line of text with a prompt, used wherever a
// value or a name is asked for. The edit has the focus when it opens. Main
// thread only.

#include <string>
#include <string_view>

#include "controls/Dialogs.h"

class QLabel;
class QLineEdit;

class TdlgName : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgName(QWidget* parent = nullptr);

  std::string GetName() const;
  void SetName(std::string_view name);
  // The label before the edit.
  void SetPrompt(std::string_view prompt);

  QLabel* lblTitle;
  QLineEdit* edtName;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Runs the name dialog with the caption, prompt and text; answers whether it
// closed with OK, `text` then holding the entered text.
bool AskName(QWidget* parent, std::string_view caption, std::string_view prompt, std::string& text);
