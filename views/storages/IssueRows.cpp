/*
 * Turns the inputs and their issues into one flat list of rows, and answers questions about a row
 * by its index. AddInputs sorts the given inputs themselves, not a copy, and AddInput appends an
 * input's row and, if it is expanded, its issues. InputAt and IssueAt tell the two kinds of row
 * apart by type, and the other row methods build on them. Dismissing changes the issues but not
 * the rows, so the rows have to be rebuilt afterwards; the set of expanded inputs is kept apart
 * and survives that.
 */
#include "views/storages/IssueRows.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvPaths.h"
#include "model/inputs/Containers.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Issues.h"
#include "model/inputs/Redactions.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/Loaders.h"
#include "model/storage/Storages.h"

namespace {

// An input's name as the issue list and report show it: a folder on a
// server may carry its login in the name, which is never shown.
std::string IssueInputName(const TInput& input) { return RedactSecrets(input.Name()); }

std::string IssueCount(int64_t count) {
  return RealToStringNumber(static_cast<double>(count), 0);
}

// "Issue: " + message + CR LF + "Line: " + line, NULs written "#0".
std::string IssueReportText(TInput& input, const TInputIssue& issue) {
  return "Issue: " + ShowIssueNuls(issue.Message()) + "\r\n" + "Line: " +
         ShowIssueNuls(ReadIssueLine(input, issue));
}

}  // namespace

std::string ReadIssueLine(TInput& input, const TInputIssue& issue) {
  std::string text;
  // Null for an input that is not read as a stream, which leaves the text empty.
  auto* stream = AdvCast<TStreamInput>(&input);
  if (!stream) return text;
  try {
    issue.GetText(*stream, text);
  } catch (...) {
    // An input that cannot be read any more shows no line.
    text.clear();
  }
  return text;
}

std::string ShowIssueNuls(std::string_view text) {
  std::string shown;
  // Only a starting size, as each NUL grows by one byte: "a", NUL, "b" becomes the four bytes
  // "a#0b".
  shown.reserve(text.size());
  for (char c : text) {
    if (c == '\0') {
      shown += "#0";
    } else {
      shown += c;
    }
  }
  return shown;
}

TIssueRows::TIssueRows() = default;
TIssueRows::~TIssueRows() = default;

void TIssueRows::Refresh(int32_t sort_column, int32_t direction) {
  rows_.clear();
  if (inputs_) AddInputs(*inputs_, sort_column, direction);
}

void TIssueRows::AddInputs(TInputs& inputs, int32_t sort_column, int32_t direction) {
  // Set before sorting so that the sort runs in this direction. The new order stays in the inputs,
  // and Export later follows it.
  inputs.SetDirection(direction);
  if (sort_column == 0) {
    inputs.SortByName();
  } else if (sort_column == 1) {
    inputs.SortByIssues();
  }
  for (int32_t i = 0; i < inputs.Count(); ++i) AddInput(inputs.GetInput(i), sort_column, direction);
}

void TIssueRows::AddInput(TInput* input, int32_t sort_column, int32_t direction) {
  if (!input || input->Issues()->Count() == 0) return;
  // The row holds its own reference, so an issue dismissed from its input can still be reached
  // through its old row until the rows are cleared.
  rows_.push_back(TRef<TAdvObject>::Linked(input));
  TInputIssues* issues = input->Issues();
  issues->SetDirection(direction);
  // Done before the expanded check, so a collapsed input's issues are sorted too: Report takes its
  // first issues, and Export its lines, in this order.
  if (sort_column == 0) issues->SortByMessage();
  if (!IsExpanded(input)) return;
  for (int32_t j = 0; j < issues->Count(); ++j) {
    rows_.push_back(TRef<TAdvObject>::Linked(issues->GetIssue(j)));
  }
}

std::string TIssueRows::FooterText() const {
  // Counts from the inputs, not the rows: two collapsed inputs with 3 and 4 issues fill two rows
  // but give "Total: 7".
  return "Total: " + IssueCount(inputs_ ? inputs_->GetIssueTotal() : 0);
}

TIssueRowCells TIssueRows::Cells(int32_t row) const {
  TIssueRowCells cells;
  if (TInput* input = InputAt(row)) {
    cells.image = IsA<TContainer>(input) ? kIssueImageContainer : kIssueImageInput;
    cells.state = IsExpanded(input) ? 1 : 0;
    cells.indent = 0;
    // Secrets are removed before the escaping, so the redaction sees the name as it is stored.
    cells.input = EncodeHTML(IssueInputName(*input));
    cells.issues = IssueCount(input->Issues()->Count());
  } else if (TInputIssue* issue = IssueAt(row)) {
    cells.image = kIssueImageIssue;
    cells.state = -1;
    cells.indent = 1;
    cells.input = EncodeHTML(ShowIssueNuls(issue->Message()));
  }
  return cells;
}

TInput* TIssueRows::InputAt(int32_t row) const {
  return ValidRow(row) ? AdvCast<TInput>(rows_[row].get()) : nullptr;
}

TInputIssue* TIssueRows::IssueAt(int32_t row) const {
  return ValidRow(row) ? AdvCast<TInputIssue>(rows_[row].get()) : nullptr;
}

TInput* TIssueRows::CurrentInputAt(int32_t row) const {
  // Needed because the walk below only goes upwards: from a row past the end it would reach the
  // last input and return it. A negative row skips the loop and gives null. With rows A, A1, A2,
  // B, row 2 tries 2, 1 and 0 and finds A.
  if (row >= Count()) return nullptr;
  for (int32_t i = row; i >= 0; --i) {
    if (TInput* input = InputAt(i)) return input;
  }
  return nullptr;
}

bool TIssueRows::IsExpanded(const TInput* input) const {
  return std::any_of(expanded_.begin(), expanded_.end(),
                     [input](const TRef<TInput>& kept) { return kept.get() == input; });
}

void TIssueRows::Expand(TInput* input) {
  // Adds an input once at most. The reference keeps it alive while listed, so its address cannot
  // be reused by another input that would then look expanded.
  if (input && !IsExpanded(input)) expanded_.push_back(TRef<TInput>::Linked(input));
}

void TIssueRows::Collapse(TInput* input) {
  std::erase_if(expanded_, [input](const TRef<TInput>& kept) { return kept.get() == input; });
}

std::string TIssueRows::Line(int32_t focused) const {
  TInput* input = CurrentInputAt(focused);
  TInputIssue* issue = IssueAt(focused);
  // An input row has a current input but no issue, so it shows no line.
  if (!input || !issue) return {};
  return ShowIssueNuls(ReadIssueLine(*input, *issue));
}

std::string TIssueRows::Report(int32_t focused) const {
  TInput* input = CurrentInputAt(focused);
  if (!input) return {};
  std::string text = input->Kind() + ": " + IssueInputName(*input) + "\r\n" + "\r\n";
  if (TInputIssue* issue = IssueAt(focused)) {
    text += IssueReportText(*input, *issue);
    return text;
  }
  TInputIssues* issues = input->Issues();
  // An input with 25 issues reports the first 10, and nothing in the text says that more exist.
  // Each one costs a read of the input.
  const int32_t count = std::min(issues->Count(), kIssueReportLimit);
  for (int32_t i = 0; i < count; ++i) {
    text += IssueReportText(*input, *issues->GetInputIssue(i)) + "\r\n";
  }
  return text;
}

bool TIssueRows::Export(const std::string& file) const {
  // "wb" empties an existing file and keeps the bytes as read, with no line end conversion. The
  // pointer closes the file if anything throws.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out) return false;
  bool written = true;
  if (inputs_) {
    for (int32_t i = 0; i < inputs_->Count() && written; ++i) {
      TInput* input = inputs_->GetInput(i);
      // Other inputs have no stream to read lines from; the check also ensures that the cast below
      // is not null.
      if (!input || input->Issues()->Count() == 0 || !IsA<TStreamInput>(input)) continue;
      // One pass over the input, in offset order; written in list order. A
      // read that fails skips the rest of that input.
      TInputIssues* issues = input->Issues();
      std::vector<const TInputIssue*> listed;
      for (int32_t j = 0; j < issues->Count(); ++j) listed.push_back(issues->GetInputIssue(j));
      std::vector<std::string> lines;
      try {
        TInputIssue::GetTexts(*AdvCast<TStreamInput>(input), listed, lines);
      } catch (...) {
        // What was read before the failure is kept.
      }
      for (const std::string& line : lines) {
        // Nothing is added between lines, so the file holds just the bytes that were read. A short
        // write ends the export, the outer loop included, through `written`.
        if (!line.empty() && std::fwrite(line.data(), 1, line.size(), out.get()) != line.size()) {
          written = false;
          break;
        }
      }
    }
  }
  // Buffered bytes may reach the disk only now, so a full disk can first show up here. Releasing
  // the pointer prevents a second close.
  const bool closed = std::fclose(out.release()) == 0;
  return written && closed;
}

bool TIssueRows::Dismiss(int32_t focused) {
  TInput* input = CurrentInputAt(focused);
  if (!input) return false;
  if (TInputIssue* issue = IssueAt(focused)) {
    input->Issues()->Remove(issue);
  } else {
    // With the input's own row focused, all its issues go at once.
    input->Issues()->Clear();
  }
  return true;
}

bool TIssueRows::DismissAll() {
  if (!inputs_) return false;
  for (int32_t i = 0; i < inputs_->Count(); ++i) inputs_->GetInput(i)->Issues()->Clear();
  // True whenever there are inputs, even if none of them had an issue to remove.
  return inputs_->Count() > 0;
}

int32_t TIssueRows::HelpTopic(int32_t focused) const {
  if (TInputIssue* issue = IssueAt(focused)) {
    switch (issue->Style()) {
      case TInputIssueStyle::Date:
        return kIssueTopicDate;
      case TInputIssueStyle::Format:
        return kIssueTopicFormat;
      case TInputIssueStyle::File:
        return kIssueTopicFile;
      case TInputIssueStyle::Unknown:
        return kIssueTopicUnknown;
    }
    // Reached only by a style value outside the four named ones.
    return kIssueTopicUnknown;
  }
  if (InputAt(focused)) return kIssueTopicInput;
  return -1;
}

std::string TIssueRows::FolderAt(int32_t focused) const {
  // Uses the row itself rather than the nearest input above, so an issue row opens no folder.
  TInput* input = InputAt(focused);
  if (IsA<TGenericFile>(input)) return PathFolder(input->Name());
  if (IsA<TGenericFolder>(input)) return input->Name();
  return {};
}

void TIssueRows::AddSupportFacts(std::string& body) const {
  const std::size_t loader = body.find("Loader:");
  // Everything from the first "Loader:" to the end goes: "A\rLoader: X\rB\r" becomes "A\r" before
  // the new lines are added.
  if (loader != std::string::npos) body.erase(loader);
  // The two facts are checked apart: a storage without a loader still has its path named below.
  if (storage_ && storage_->Loader()) {
    body += "Loader: " + storage_->Loader()->FormatName() + "\r";
  } else {
    body += "Loader: Unknown\r";
  }
  if (storage_) {
    body += "Storage: " + storage_->Path() + "\r";
  } else {
    body += "Storage: Unknown\r";
  }
}
