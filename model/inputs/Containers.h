#pragma once

// Containers: inputs that hold other inputs (a folder, a zip archive, an SQL
// server or database). The contained inputs are owned by the container and
// point back at it as their parent.
//
// Stored form, after TInput's: "Inputs" object (TContained), "Collapsed"
// boolean.

#include <cstdint>
#include <string_view>

#include "model/inputs/Inputs.h"

ADV_EXCEPTION(EContainer, EInput);

// The inputs of a container: plain inputs before containers, then by name.
class TContained : public TInputs {
  ADV_CLASS(TContained, TInputs)

  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
  // The column the view last sorted by (0 name, 1 size, 2 hits, 3 progress,
  // 4 modified); not stored.
  int32_t SortColumn() const { return sort_column_; }
  void SetSortColumn(int32_t column) { sort_column_ = column; }

 private:
  int32_t sort_column_ = 0;
};

class TContainer : public TInput {
  ADV_CLASS(TContainer, TInput)
  ADV_RAISES(EContainer)

  TContainer();

  // Owned; never none.
  TContained* Inputs() const { return inputs_.get(); }
  bool Collapsed() const { return collapsed_; }
  void SetCollapsed(bool collapsed) { collapsed_ = collapsed; }

  // The input's update, Collapsed, then each input of the newer copy merged
  // into the input of its name here, or a clone of it added.
  void UpdateFrom(const TInput* newer) override;
  void Merge(const TContainer& other) { UpdateFrom(&other); }

  int64_t GetUsed() const override { return inputs_->GetUsed(); }
  int64_t GetPosition() const override { return inputs_->GetPosition(); }
  int64_t GetSize() const override { return inputs_->GetSize(); }
  uint64_t GetHits() const override { return inputs_->GetHits(); }
  int64_t GetFileCount() const override { return inputs_->GetFileCount(); }
  // Sum of positions over sum of sizes; 0 when the sizes sum to 0.
  double GetProgress() const override { return inputs_->GetProgress(); }
  void Reset() override;
  void Commit() override;
  bool HasIssues() const override;
  // Every member's, at any depth.
  void ForgetVerified() override;

  // Whether the container's last check found `member` where it lives. A
  // container that looks for its members (a searched folder) keeps those it
  // no longer finds (a log deleted by its rotation); true in the base, whose
  // members are there as they were given.
  virtual bool Found(const TInput& /*member*/) const { return true; }

  // Every contained input's parent := this container.
  void Refresh();
  void ClearInputs() { inputs_->Clear(); }
  // The input of that name, made of that class and added when missing; one of
  // another class raises "Expected a %s but found a %s" (method "Force").
  // Borrowed.
  TInput* ForceInput(std::string_view name, const TAdvClassInfo& input_class);
  TInput* FindInput(std::string_view name) const { return inputs_->FindByName(name); }
  // Takes over the caller's reference.
  void AddInput(TInput* input);
  void RemoveInput(const TInput* input) { inputs_->Remove(input); }
  void DeleteInput(int32_t index) { inputs_->Remove(inputs_->GetInput(index)); }
  int32_t IndexOfInput(std::string_view name) const { return inputs_->IndexByName(name); }
  bool HasInput(std::string_view name) const { return IndexOfInput(name) != -1; }
  bool ExistsInput(int32_t index) const { return inputs_->ExistsByIndex(index); }
  TInput* GetInput(int32_t index) const { return inputs_->GetInput(index); }
  int32_t GetInputCount() const { return inputs_->Count(); }
  void SetSortColumn(int32_t column) { inputs_->SetSortColumn(column); }
  // Collapsed := false (true) here and in every container inside.
  void ExpandAll() { SetCollapsedAll(false); }
  void CollapseAll() { SetCollapsedAll(true); }
  // By that value, ties by the list's order (plain inputs first, then name).
  void SortByHits();
  void SortByName();
  void SortBySize();
  void SortByModified();
  void SortByProgress();

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  // The inherited load, then Refresh (also when the load fails).
  void Load(TAdvFiler& filer) override;

 private:
  void SetCollapsedAll(bool collapsed);
  void DropEmptyPlaces();

  TRef<TContained> inputs_;
  bool collapsed_ = false;
};

class TContainers : public TInputs {
  ADV_CLASS(TContainers, TInputs)
};
