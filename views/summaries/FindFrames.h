#pragma once

// TfmeFind: the find combo box of the summary table and of Resolve Groups,
// with the recently used find texts as its items (most recent first), and
// the matching rule of a stored find (SummaryFinds.h). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Frames.h"

class QComboBox;
class TFindMatcher;

class TfmeFind : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeFind(QWidget* parent = nullptr);
  ~TfmeFind() override;

  // A find text is stored.
  bool HasFind() const { return !find_text_.empty(); }
  // Stores the combo text as the find; a text not empty goes to the top of
  // the items. True.
  bool Store();
  // Clears the combo text and the stored find; true when there was one.
  bool Clear();
  // The stored find as terms separated by "," (NormalisedFindText).
  std::string GetFindText() const;
  std::string ComboText() const;
  void SetComboText(std::string_view text);
  // The combo's items, one per line; SetHistory replaces them.
  std::string GetHistory() const;
  void SetHistory(std::string_view lines);
  std::vector<std::string> HistoryItems() const;
  void SetHistoryItems(const std::vector<std::string>& items);

  // The stored find's terms, ready for Matches until EndMatching. An
  // invalid mask raises.
  void PrepareMatching();
  // True when no matching is prepared or the terms match the text.
  bool Matches(std::string_view text) const;
  void EndMatching();

  // Enter in the combo's text, and every change of that text.
  std::function<void()> OnEnter;
  std::function<void()> OnTextChange;

  QComboBox* cboFind;

 private:
  std::string find_text_;
  std::unique_ptr<TFindMatcher> matcher_;
};
