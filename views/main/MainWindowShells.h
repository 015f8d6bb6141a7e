#pragma once

// TfrmTalladorShell: the plain window the program shows on a display until
// its main window with the docks exists. It carries the title, says what the
// program holds, takes its placement from the settings and gives it back.
// Main thread only.

#include "controls/Forms.h"

class QLabel;
class TTallador;

class TfrmTalladorShell : public TfrmParent {
  Q_OBJECT
 public:
  explicit TfrmTalladorShell(QWidget* parent = nullptr);

  // The application whose title, settings and workspace the window shows
  // (borrowed; it outlives the window). Set before LoadControls.
  void SetApplication(TTallador* application) { application_ = application; }

  // Title, text, and placement from the settings ("WindowLeft", "WindowTop",
  // "WindowWidth", "WindowHeight", "WindowMaximised").
  void LoadControls() override;
  // The placement back into the settings.
  void SaveControls() override;

 private:
  TTallador* application_ = nullptr;
  QLabel* text_;
};
