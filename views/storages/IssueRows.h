#pragma once

// TIssueRows: what the issue list shows, Qt-free. The rows are the inputs
// that have issues, each followed by its issues while it is expanded; the
// row operations (the offending line, the report, the raw export, dismissing,
// help topics, the support mail's facts, the folder to open) work on the
// focused row. Lines are read through each input's own stream, so the issue
// offsets of decompressed and archive inputs read the text the import saw.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TInput;
class TInputIssue;
class TInputs;
class TStorage;

// The help topics of the issue rows.
inline constexpr int32_t kIssueTopicUnknown = 124;
inline constexpr int32_t kIssueTopicDate = 63;
inline constexpr int32_t kIssueTopicFormat = 123;
inline constexpr int32_t kIssueTopicFile = 114;
inline constexpr int32_t kIssueTopicInput = 225;
// The issue list's images: a container input, any other input, an issue.
inline constexpr int32_t kIssueImageContainer = 4;
inline constexpr int32_t kIssueImageInput = 5;
inline constexpr int32_t kIssueImageIssue = 6;
// The most issues a report without a focused issue lists.
inline constexpr int32_t kIssueReportLimit = 10;

// What one row shows.
struct TIssueRowCells {
  int32_t image = -1;
  int32_t state = -1;  // 1 expanded, 0 collapsed, -1 none (issues)
  int32_t indent = 0;
  std::string input;   // escaped for HTML
  std::string issues;  // the input's issue count; empty for an issue
};

class TIssueRows {
 public:
  TIssueRows();
  ~TIssueRows();
  TIssueRows(const TIssueRows&) = delete;
  TIssueRows& operator=(const TIssueRows&) = delete;

  // Borrowed; none shows nothing.
  void SetInputs(TInputs* inputs) { inputs_ = inputs; }
  TInputs* Inputs() const { return inputs_; }
  // Borrowed, may be none: named in the support mail.
  void SetStorage(TStorage* storage) { storage_ = storage; }
  TStorage* Storage() const { return storage_; }

  // Rebuilds the rows from the inputs sorted by `sort_column` (0 name, 1
  // issue count with the name breaking ties, else as they are) in
  // `direction` (+1 or -1); an expanded input's issues follow it, sorted by
  // message when the column is 0, in their stored order otherwise.
  void Refresh(int32_t sort_column, int32_t direction);
  void Clear() { rows_.clear(); }
  // Sorts `inputs` as Refresh does and adds the rows of each.
  void AddInputs(TInputs& inputs, int32_t sort_column, int32_t direction);
  // Appends the input's row and, while it is expanded, its issues' rows;
  // its issues take the direction and, for the column 0, are sorted by
  // message. An input without issues adds nothing.
  void AddInput(TInput* input, int32_t sort_column, int32_t direction);
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  bool ValidRow(int32_t row) const { return row >= 0 && row < Count(); }
  // "Total: " and the issues of all inputs.
  std::string FooterText() const;
  TIssueRowCells Cells(int32_t row) const;

  // The row's input, or none for an issue row or a row out of range.
  TInput* InputAt(int32_t row) const;
  TInputIssue* IssueAt(int32_t row) const;
  // The nearest input row at or above `row`.
  TInput* CurrentInputAt(int32_t row) const;

  bool IsExpanded(const TInput* input) const;
  void Expand(TInput* input);
  void Collapse(TInput* input);

  // The focused issue's line through its current input's stream, NULs
  // written "#0"; empty when there is none or it cannot be read.
  std::string Line(int32_t focused) const;
  // The text copied and mailed: the current input's kind and name, then the
  // focused issue, or the first issues of the input (at most 10); NULs
  // written "#0". Empty without a current input.
  std::string Report(int32_t focused) const;
  // Writes the offending lines of every input with issues, in list order,
  // as raw bytes to `file` (made anew). Each input is read once, in the
  // order of the offsets; an input that cannot be read is skipped from the
  // failed read on; false only when the file cannot be written.
  bool Export(const std::string& file) const;
  // Removes the focused issue, or every issue of the current input when no
  // issue is focused; false without a current input.
  bool Dismiss(int32_t focused);
  // Removes the issues of every input; false without inputs.
  bool DismissAll();
  // The help topic of the focused row; -1 for none.
  int32_t HelpTopic(int32_t focused) const;
  // The folder to open for the focused file or folder input; "" for none.
  std::string FolderAt(int32_t focused) const;
  // Ends a support mail's body with the storage's loader and name, cutting
  // what the body held from its first "Loader:" on.
  void AddSupportFacts(std::string& body) const;

 private:
  TInputs* inputs_ = nullptr;
  TStorage* storage_ = nullptr;
  std::vector<TRef<TAdvObject>> rows_;
  std::vector<TRef<TInput>> expanded_;
};

// An issue's line read through its input's stream: empty for an input that
// is not read as a stream, for unknown or reversed offsets, and whenever the
// read fails; at most the line reader's limit of bytes.
std::string ReadIssueLine(TInput& input, const TInputIssue& issue);
// Every NUL written "#0", as the list, the report and the line show it.
std::string ShowIssueNuls(std::string_view text);
