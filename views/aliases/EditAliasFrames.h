#pragma once

// TfmeEditAlias: the editor of a group's items. With wildcards on, an item
// holding "*", "?" or "[" must compile as a mask: Add and Edit refuse one
// that does not, and Paste skips such items and names them in one message,
// so that no invalid mask reaches the matching. Main thread only.

#include <string>
#include <string_view>

#include "views/templates/ValueEditFrames.h"

class TfmeEditAlias : public TfmeEdit {
  Q_OBJECT
 public:
  explicit TfmeEditAlias(QWidget* parent = nullptr);

  bool Wildcards() const { return wildcards_; }
  void SetWildcards(bool wildcards) { wildcards_ = wildcards; }

  bool PasteValues() override;

 protected:
  std::string ValueProblem(std::string_view text) const override;

 private:
  bool wildcards_ = true;
};
