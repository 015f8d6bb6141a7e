#pragma once

// TResultModule: the document module of batch task results. Current is the
// result being written by a run or shown by the tasks views; Last keeps the
// most recent run's result, which the module's own file holds. Each task's
// result is also kept in "<folder><Unique>.Results". Failures become lines
// of style 7 in its synopsis, "Result Summary".
//
// The main thread only.

#include <string>

#include "reports/tasks/DocumentModules.h"

class TAdvStrings;
class TBatchTask;
class TTaskResult;

class TResultModule : public TDocumentModule {
  ADV_CLASS(TResultModule, TDocumentModule)

  // Extension ".Results".
  TResultModule();

  TTaskResult& Current() const { return *current_; }  // owned
  TTaskResult& Last() const { return *last_; }        // owned

  TAdvPersistent& Document() override;
  // Current holds no line.
  bool IsEmpty() override;
  // Current cleared, its name and id emptied.
  void Clear() override;
  // The document module's load, then Last a copy of Current.
  void Load() override;
  // Current a copy of Last, then the document module's save.
  void Save() override;

  // Folder, the task's Unique (without folder or extension), ".Results".
  // Empty for a Unique of another form than 16 hex digits, which names no
  // file.
  std::string ResultFileName(const TBatchTask& task) const;
  // Loads that file into Current; false (and a synopsis line) on failure.
  bool LoadResult(const TBatchTask& task);
  // Saves Current into that file; false (and a synopsis line) on failure.
  bool SaveResult(const TBatchTask& task);
  // That file exists.
  bool HasResult(const TBatchTask& task) const;

  // Current's caption updated, then its lines as nested HTML lists.
  void WriteHTML(TAdvStrings& lines);
  // Current's caption updated, then its lines as plain text indented by two
  // blanks a level: tags removed, entities decoded.
  void WriteText(TAdvStrings& lines);

 protected:
  ~TResultModule() override;

 private:
  TRef<TTaskResult> current_;
  TRef<TTaskResult> last_;
};

// The text with every "<" up to the next ">" removed; a "<" without a later
// ">" stays.
std::string StripResultTags(std::string_view text);
