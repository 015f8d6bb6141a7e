#pragma once

// The result of one batch task run: its name, id, start and finish, and the
// tree of lines the run wrote. Saved by itself as a ".Results" file (XML).
//
// Stored form (Define): "Name", "Unique" Strings, "Start", "Finish" Reals
// (local date-times), "Synopsis" Object.
//
// One thread at a time.

#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvDates.h"

class TSynopsis;

class TTaskResult : public TAdvPersistent {
  ADV_CLASS(TTaskResult, TAdvPersistent)

  TTaskResult();

  std::string Name;
  std::string Unique;
  TDateTime Start = 0;   // 0: no result
  TDateTime Finish = 0;  // 0 until the run ends
  // The root of the result's lines; its caption describes the whole result.
  // Owned.
  TSynopsis& Synopsis() const { return *synopsis_; }

  // No lines, style 6, the caption Name, no times.
  void Clear();
  // Style 6 and the caption from the name and times.
  void UpdateCaption();
  const std::string& GetCaption() const;
  // Finish − Start, in days.
  double GetDuration() const { return Finish - Start; }

  // Copies the line tree deeply.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  void SaveToFile(const std::string& file_name, uint32_t mode = kDocumentMode) override;
  void LoadFromFile(const std::string& file_name) override;

 protected:
  ~TTaskResult() override;

 private:
  TRef<TSynopsis> synopsis_;
};

class TTaskResults : public TAdvList {
  ADV_CLASS(TTaskResults, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TTaskResult::ClassInfo(); }
  TTaskResult* GetResult(int32_t index) const {
    return static_cast<TTaskResult*>(GetObject(index));
  }

  void SaveToFile(const std::string& file_name, uint32_t mode = kDocumentMode) override;
  void LoadFromFile(const std::string& file_name) override;
};

// The caption's date-times: local short date, a blank, long time.
std::string TaskResultTimeText(TDateTime value);
