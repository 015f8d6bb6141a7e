#pragma once

// TfmeAppearance: the font of the program's windows and the five colours of
// its docks and lists. A double click (or Enter) on a colour row opens the
// colour dialog on it; "Auto" derives a matching set from one colour;
// "Reset" restores the defaults. The settings take the choices on
// SaveControls, which warns once that a change shows after a restart.
// Main thread only.

#include <string>

#include "controls/Frames.h"
#include "views/options/AppearanceValues.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TSettings;

class TfmeAppearance : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeAppearance(QWidget* parent = nullptr);

  // Borrowed; it must outlive the frame's Load and Save calls. The product
  // title names the program in the restart warning.
  void SetSettings(TSettings* settings) { settings_ = settings; }
  void SetProductNames(const std::string& family_name, const std::string& title);

  // Lists the fonts and chooses the stored one, fills the colours, clears
  // the changed flag.
  void LoadControls() override;
  // Stores the font and the colours; warns when anything changed.
  void SaveControls() override;

  const TAppearanceValues& Values() const { return values_; }

  void lvColoursDblClick();
  void btnResetColorsClick();
  void btnAutoClick();
  void cbFontChange();

  QLabel* lblFont;
  QComboBox* cbFont;
  QLabel* lblColours;
  QListWidget* lvColours;
  QPushButton* btnResetColors;
  QPushButton* btnAuto;
  QLabel* lblAuto;

 private:
  // Asks for a colour starting at `colour`; false when cancelled.
  bool ChooseColour(uint32_t& colour);
  void ShowColours();

  TSettings* settings_ = nullptr;
  std::string title_;
  TAppearanceValues values_;
};
