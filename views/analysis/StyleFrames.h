#pragma once

// TfmeStyles: the analysis styles as a list of radio rows ("Style",
// "Description"), and a last row "Saved Analyses" that can be chosen only
// when saved analyses exist. The styles are borrowed. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/Frames.h"

class TQelImageList;
class TQelItem;
class TQelView;
class TStyle;
class TStyles;

class TfmeStyles : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeStyles(QWidget* parent = nullptr);
  ~TfmeStyles() override;

  void SetStyles(TStyles* styles) { styles_ = styles; }
  TStyles* Styles() const { return styles_; }
  void SetHasSaved(bool has_saved) { has_saved_ = has_saved; }
  bool HasSaved() const { return has_saved_; }
  int32_t Chosen() const { return chosen_; }
  void SetChosen(int32_t row) { chosen_ = row; }

  // Row count = styles + 1, then the layout.
  void UpdateControls() override;
  // The first column fits its rows; the second takes the rest of the width.
  void UpdateLayout() override;
  // The style of the chosen row; none for the saved analyses' row.
  TStyle* GetStyle() const;
  // The row of the style of that name (without case); the first row when
  // there is none.
  void SelectStyle(const TStyle* style);
  // The saved analyses' row is chosen.
  bool IsSavedChosen() const;
  int32_t SavedRow() const;

  void vewStylesData(int32_t row, TQelItem& item);
  // An enabled row is chosen; a disabled one keeps its radio off.
  void vewStylesSelect(int32_t row);

  // Raised when the user chose a row.
  std::function<void()> OnChange;

  TQelView* vewStyles;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool RowEnabled(int32_t row) const;

  TStyles* styles_ = nullptr;
  bool has_saved_ = false;
  int32_t chosen_ = -1;
  std::unique_ptr<TQelImageList> states_;
};
