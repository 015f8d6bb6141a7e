#pragma once

// Collections that count by dictionary index: a dimension over a field the
// hits carry as an index into one of the storage's dictionaries counts each
// hit by that index and names its items only once, at Complete.
//
// Dense mode (the dictionary's size is known and the level applies no filters
// of its own): one pointer per dictionary entry, none until the entry's first
// hit; counting is a bounds check, a load and a null test. Sparse mode (the
// size is unknown, or the level filters, so few entries will be hit): a
// TFiniteHash of items by index. Complete names every counted index, folds
// indexes of equal names into one item of the name hash, and empties the
// counting table. Between Prepare and Complete the name hash holds nothing
// counted by index, so copies of different workers (whose storages number
// their texts differently) are merged only after Complete, by name.
//
// An index from damaged data, negative or past the dictionary, raises
// "RetreiveSummary", "Possibly corrupt normalisation" and is never used.

#include <cstdint>
#include <vector>

#include "model/summaries/Totals.h"

class TFiniteSummary : public TTotal {
  ADV_CLASS(TFiniteSummary, TTotal)

  TFiniteSummary() = default;
  explicit TFiniteSummary(int32_t index) { SetIndex(index); }

  int32_t Index() const { return index_; }
  // Index and the hash code both take the index (until the item is named).
  void SetIndex(int32_t index) {
    index_ = index;
    SetHashCode(static_cast<uint32_t>(index));
  }

  void Assign(const TAdvObject* source) override;

 private:
  int32_t index_ = 0;
};

// Items of a TFiniteSummary class keyed by index.
class TFiniteHash : public TSummaryHashBase {
  ADV_CLASS(TFiniteHash, TSummaryHashBase)

  // `item_class` must be a TFiniteSummary class.
  explicit TFiniteHash(const TAdvClassInfo& item_class);

  // The item of that index, made when missing. Borrowed.
  TFiniteSummary* Force(int32_t index);
  // The item of that index, or none. Borrowed.
  TFiniteSummary* Get(int32_t index) const {
    return static_cast<TFiniteSummary*>(FindCode(static_cast<uint32_t>(index)));
  }
  using TAdvHash::Force;
  using TAdvHash::Get;
};

class TFiniteSummaries : public TTotals {
  SUMMARIES_CLASS(TFiniteSummaries, TTotals)

  TFiniteSummaries() = default;

  static const TAdvClassInfo& ItemClass() { return TFiniteSummary::ClassInfo(); }

  // Entries whose dictionary text is empty still give an item (named "").
  bool KeepUnnamed() const { return keep_unnamed_; }
  void SetKeepUnnamed(bool keep) { keep_unnamed_ = keep; }
  // Between Prepare and Complete: counting by slot, not by hash.
  bool IsDense() const { return dense_; }

  // The number of entries of the dimension's dictionary; -1 when unknown.
  // Asked once per Prepare.
  virtual int32_t GetDictionarySize() const { return 0; }
  // Names the item from the dictionary entry `index`; nothing in the base.
  virtual void NameItem(TFiniteSummary& /*item*/, int32_t /*index*/) {}
  // Whether a level should compute the collection at all: the dictionary
  // has entries (or an unknown number), and a one-entry dictionary whose
  // only entry is unnamed is of no use unless unnamed entries are kept.
  bool IsUseful();

  // The item counting `index`; made on the index's first hit. The name is
  // not known before Complete.
  TFiniteSummary* GetByIndex(int32_t index) {
    if (dense_) [[likely]] {
      if (static_cast<uint32_t>(index) >= slots_.size()) [[unlikely]] BadIndex();
      TFiniteSummary* item = slots_[static_cast<uint32_t>(index)];
      return item ? item : CreateSlot(index);
    }
    return GetSparse(index);
  }

  // Releases what was counted by index, then chooses the mode.
  void Prepare() override;
  // Names and folds the counted indexes (see the header comment), then
  // completes every item.
  void Complete() override;
  // THashSummaries' reset, and the counting table emptied.
  void Reset() override;
  // After Complete only: a copy still counting by index (either side)
  // raises rather than merge nothing.
  void Merge(const TSummary& other) override;
  // Merge: the hash collections' consuming merge knows nothing of the
  // counts by index.
  void Absorb(TSummary& other) override { Merge(other); }
  // The items, KeepUnnamed and whatever is counted by index.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TFiniteSummaries() override;

  // Called on every item the collection makes for counting (and on the
  // probes its hashes copy items from), before it counts: a dimension hands
  // its items what it read at Prepare. Nothing in the base.
  virtual void SetUpItem(TSummary& /*item*/) {}

 private:
  [[noreturn]] void BadIndex() const;
  TFiniteSummary* CreateSlot(int32_t index);
  TFiniteSummary* GetSparse(int32_t index);
  void ReleaseSlots();
  void PresizeFor(const std::vector<TFiniteSummary*>& slots);
  bool CountsByIndex() const { return sparse_ || !slots_.empty(); }
  // Folds `item`, named, into the item of its name (a new reference when
  // there is none yet).
  void FoldByName(TFiniteSummary& item);

  TRef<TFiniteHash> sparse_;
  // Dense mode: one owned item or none per dictionary entry.
  std::vector<TFiniteSummary*> slots_;
  // The dictionary size Prepare found; -1 unknown.
  int64_t size_ = 0;
  bool dense_ = false;
  bool keep_unnamed_ = true;
};
