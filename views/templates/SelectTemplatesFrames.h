#pragma once

// TfmeSelectTemplates: the template list as one choice, for the report
// wizard. The chosen row carries the tick; selection and focus are not
// drawn, so moving through the list (by mouse or keys) chooses. Names are
// plain text, not links. Main thread only.

#include <cstdint>
#include <memory>

#include "views/templates/TemplateListFrames.h"

class TQelImageList;

class TfmeSelectTemplates : public TfmeTemplates {
  Q_OBJECT
 public:
  explicit TfmeSelectTemplates(QWidget* parent = nullptr);
  ~TfmeSelectTemplates() override;

  std::string FormatName(const std::string& name) const override;
  void RowData(int32_t row, TQelItem& item) override;
  // The chosen template; none when the chosen index is not a template.
  TTemplate* GetSelected() const override;

  int32_t Chosen() const { return chosen_; }
  // Answers whether the index is a template.
  bool SetChosen(int32_t index);
  // Scrolls the chosen row into view.
  void ShowChosen();

 private:
  int32_t chosen_ = -1;
  std::unique_ptr<TQelImageList> ticks_;
};
