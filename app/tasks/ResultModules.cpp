/*
 * Holds two task results and moves them between memory, the module's own file and one file for
 * each task. The base class reads and writes whatever Document returns, which is Current, so Load
 * and Save copy between Current and Last around the inherited call. The methods for a single task
 * bypass Last and get their path from ResultFileName, where an empty path means refusal. Output
 * walks the synopsis tree recursively.
 */
#include "app/tasks/ResultModules.h"

#include <filesystem>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskResults.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvEncodings.h"
#include "model/selection/Synopses.h"

namespace {

constexpr uint8_t kResultFailureStyle = 7;

// Names are HTML already, so they go out as they are; whoever adds a line must encode foreign text
// first, as LoadResult does with the Unique.
void WriteResultHTML(const TSynopsis& node, TAdvStrings& lines) {
  lines.Add("<li>" + node.Name() + "</li>");
  if (node.Count() == 0) return;
  lines.Add("<ul>");
  for (int32_t i = 0; i < node.Count(); ++i) WriteResultHTML(*node.GetChild(i), lines);
  lines.Add("</ul>");
}

void WriteResultText(const TSynopsis& node, int32_t depth, TAdvStrings& lines) {
  // Tags go before entities are decoded: in the other order an encoded "&lt;x&gt;" would turn into
  // a tag and vanish from the text. A line at depth 2 starts with four blanks.
  lines.Add(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
            DecodeHTML(StripResultTags(node.Name())));
  for (int32_t i = 0; i < node.Count(); ++i) WriteResultText(*node.GetChild(i), depth + 1, lines);
}

}  // namespace

std::string StripResultTags(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('<', at);
    // Without a "<" the npos is passed on as the close, so the one test below covers both a
    // missing "<" and a missing ">".
    const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) {
      plain.append(text.substr(at));
      break;
    }
    plain.append(text.substr(at, open - at));
    at = close + 1;
  }
  return plain;
}

TResultModule::TResultModule() : current_(new TTaskResult()), last_(new TTaskResult()) {
  SetExtension(".Results");
  Synopsis().SetName("Result Summary");
}

TResultModule::~TResultModule() = default;

TAdvPersistent& TResultModule::Document() { return *current_; }

bool TResultModule::IsEmpty() { return current_->Synopsis().Count() == 0; }

void TResultModule::Clear() {
  current_->Clear();
  current_->Name.clear();
  current_->Unique.clear();
}

void TResultModule::Load() {
  inherited::Load();
  last_->Assign(current_.get());
}

// Current's content is overwritten here, so a result that should reach the module's file must be
// in Last before the call.
void TResultModule::Save() {
  current_->Assign(last_.get());
  inherited::Save();
}

std::string TResultModule::ResultFileName(const TBatchTask& task) const {
  // The Unique becomes a file name: only the checked form may.
  if (!IsTaskUnique(task.Unique)) return {};
  return Folder() + std::filesystem::path(task.Unique).stem().string() + Extension();
}

bool TResultModule::LoadResult(const TBatchTask& task) {
  const std::string file = ResultFileName(task);
  if (file.empty()) {
    Report("Unable to open from file <b>" + EncodeHTML(task.Unique) + ".</b>",
           kResultFailureStyle);
    return false;
  }
  return TryLoadFromFile(file);
}

bool TResultModule::SaveResult(const TBatchTask& task) {
  const std::string file = ResultFileName(task);
  if (file.empty()) {
    Report("Unable to save to file <b>" + EncodeHTML(task.Unique) + ".</b>", kResultFailureStyle);
    return false;
  }
  return TrySaveToFile(file);
}

bool TResultModule::HasResult(const TBatchTask& task) const {
  const std::string file = ResultFileName(task);
  // With an error code, a file system error counts as "no result" instead of raising an exception.
  std::error_code error;
  return !file.empty() && std::filesystem::exists(file, error);
}

void TResultModule::WriteHTML(TAdvStrings& lines) {
  current_->UpdateCaption();
  WriteResultHTML(current_->Synopsis(), lines);
}

void TResultModule::WriteText(TAdvStrings& lines) {
  current_->UpdateCaption();
  WriteResultText(current_->Synopsis(), 0, lines);
}
