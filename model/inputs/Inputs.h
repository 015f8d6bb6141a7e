#pragma once

// Inputs: the log sources of a storage. An input is one source (a file, a
// folder searched for files, an archive entry, a database table); inputs form
// a tree through their containers and remember how far they were read and
// what went wrong (their import issues).
//
// Stored form (tagged filer), after TAdvNamed's "Name":
//   "Enabled" boolean, "Checked" real, "Hits" cardinal | int64, "Issues" object
// "Hits" is written as a cardinal while it fits in 32 bits, as a 64-bit
// integer beyond; either is read.
//
// Threads: an input belongs to the one action that uses its storage.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"
#include "foundation/objects/AdvExceptions.h"
#include "model/inputs/Issues.h"

class TAdvAccessStream;

ADV_EXCEPTION(EInput, EAdvanced);
// The errors of loaders and their formats; an import turns one into an issue
// of style "Format".
ADV_EXCEPTION(ELoader, EAdvanced);

class TInput : public TAdvNamed {
  ADV_CLASS(TInput, TAdvNamed)
  ADV_RAISES(EInput)

  TInput();

  // The container that holds this input; none at the top. Not owned: the
  // container outlives its inputs.
  TInput* Parent() const { return parent_; }
  void SetParent(TInput* parent) { parent_ = parent; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  uint64_t Hits() const { return hits_; }
  void SetHits(uint64_t hits) { hits_ = hits; }
  double Checked() const { return checked_; }
  void SetChecked(double checked) { checked_ = checked; }
  // Owned; never none.
  TInputIssues* Issues() const { return issues_.get(); }

  // Bytes consumed by the last import; 0 and nothing in the base.
  virtual int64_t GetUsed() const { return 0; }
  virtual void SetUsed(int64_t /*bytes*/) {}
  // Takes Enabled and Checked of a newer copy and appends clones of its issues.
  virtual void UpdateFrom(const TInput* newer);
  virtual void Open() {}
  virtual void Close() {}
  // The next import reads the input from its start.
  virtual void Reset();
  // Everything up to the current size counts as imported.
  virtual void Commit() {}
  // Moves reading to where the last import stopped.
  virtual void Resume() {}
  // Checks that the input can be read; false in the base.
  virtual bool Verify() { return false; }
  // The next Verify looks at the input as it is now, trusting no earlier
  // one: an import's check starts with it, as the log that opened at the
  // last import may since have been moved away. Nothing in the base, whose
  // Verify trusts nothing; a container passes it to its members.
  virtual void ForgetVerified() {}
  virtual int64_t GetPosition() const { return 0; }
  virtual int64_t GetSize() const { return 0; }
  virtual double GetProgress() const { return 0; }
  virtual double GetModified() const { return 0; }
  virtual uint64_t GetHits() const { return hits_; }
  // The number of ancestors.
  int32_t GetDepth() const;
  virtual int64_t GetFileCount() const { return 1; }
  virtual int64_t GetIssueCount() const;
  // True when this input and every ancestor are enabled.
  bool IsEnabled() const;
  virtual bool HasIssues() const;
  // A check that could not reach the input (its file, folder, archive or
  // server) disabled it: it is disabled and holds a File issue without a
  // byte range. Imports check such an input again (a member of a searched
  // folder once the search finds it again); one the user left out holds no
  // such issue.
  bool FailedCheck() const;
  // Drops the issues of failures to reach the input (File issues without a
  // byte range), so that the next check tells afresh.
  void ForgetCheckFailures();
  // What the user is shown as the input's place: the name in the base.
  virtual void GetLocation(std::string& text) const { text = Name(); }
  std::string Location() const {
    std::string text;
    GetLocation(text);
    return text;
  }
  // The class name without its first letter in the base.
  virtual void GetKind(std::string& text) const;
  std::string Kind() const {
    std::string text;
    GetKind(text);
    return text;
  }
  // Counts accepted hits; runs per hit.
  void AddHits(uint64_t count) { hits_ += count; }

  // Name, parent link, Enabled, Checked, hits and issues.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TInput* parent_ = nullptr;
  bool enabled_ = true;
  uint64_t hits_ = 0;
  double checked_ = 0;
  TRef<TInputIssues> issues_;
};

// An owning list of inputs, searched by name ignoring case.
class TInputs : public TAdvNamedList {
  ADV_CLASS(TInputs, TAdvNamedList)
  ADV_RAISES(EInput)

  const TAdvClassInfo& ItemClass() const override { return TInput::ClassInfo(); }

  TInput* GetInput(int32_t index) const { return static_cast<TInput*>(GetObject(index)); }
  // Replaces the entry at `index`, taking over the caller's reference and
  // releasing the one replaced.
  void SetInput(int32_t index, TInput* input);

  // Each comparer but the first breaks ties by name.
  static int32_t CompareByName(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareBySize(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareByHits(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareByProgress(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareByModified(const TAdvObject* a, const TAdvObject* b);
  static int32_t CompareByIssues(const TAdvObject* a, const TAdvObject* b);

  // Each input of `other` updates the input of its name here, or a clone of it
  // is added.
  virtual void Merge(const TInputs& other);
  void ResetAll();
  void CommitAll();

  int64_t GetPosition() const;
  // The sum of the sizes above 0.
  int64_t GetSize() const;
  double GetProgress() const;
  uint64_t GetHits() const;
  int64_t GetUsed() const;
  // The sum of the issue lists' counts.
  int64_t GetIssueTotal() const;
  int64_t GetIssueCount() const;
  int64_t GetFileCount() const;
  bool HasIssues() const;

  // Borrowed, or none.
  TInput* FindByName(std::string_view name) const;
  // The input of that name or none; one of another class raises "Expected a
  // %s but found a %s" (method "Force").
  TInput* FindOfClass(std::string_view name, const TAdvClassInfo& input_class) const;
  // As FindOfClass; a missing input is made of that class with the name and
  // added. Borrowed.
  TInput* Force(std::string_view name, const TAdvClassInfo& input_class);

  void SortByName();
  void SortBySize();
  void SortByHits();
  void SortByProgress();
  void SortByModified();
  void SortByIssues();
};
