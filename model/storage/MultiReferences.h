#pragma once

// TMultiReference: a dictionary of a vocabulary that grows with every hit
// (resources, queries), split into windows of WindowSize consecutive indexes.
// Only one window is in memory; each is saved as its own part of the
// storage's volume, named by the dictionary's name and the window's first
// index ("_Resources0", "_Resources500000").
//
// A text is looked up only in the current window: one interned in an earlier,
// full window is added again with a new index. That keeps the indexes of one
// import in one window, so a reader walking hits in stored order rarely
// changes windows.
//
// Stored form (the dictionary itself): "Name" String, "Total" Integer,
// "WindowSize" Integer (positive; 0 or less fails the load).
//
// Indexes are 32-bit in the hit records, -1 standing for an empty text, so
// the dictionary holds at most the whole windows that end within the positive
// 32-bit range (Capacity). A stored Total beyond that, or a window part
// holding more than WindowSize values, is damaged data: the load fails, the
// window reads empty. Window bounds are computed in 64 bits.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"
#include "model/storage/References.h"

class TAfsVolume;

class TMultiReference : public TAdvNamed {
  ADV_CLASS(TMultiReference, TAdvNamed)
  ADV_RAISES(EReference)

  static constexpr int32_t kDefaultWindowSize = 500000;
  // The index of an empty text.
  static constexpr int32_t kNoIndex = -1;

  TMultiReference();
  static TRef<TMultiReference> CreateNamed(std::string_view name);

  // Saves the current window, empties it and moves to the next one.
  virtual void NextWindow();
  // Makes window n current and loads its part; a part that is missing, cannot
  // be read or holds more than WindowSize values leaves the window empty.
  virtual void LoadWindow(int64_t n);
  // One object as a part of the volume (compressed or not); loading opens the
  // volume around the read and reads nothing when the part is missing.
  virtual void SavePart(const std::string& name, TAdvPersistent& object, bool compressed);
  virtual void LoadPart(const std::string& name, TAdvPersistent& object, bool compressed);
  // WindowSize := 500000.
  virtual void SetDefaults();
  // Start 0, total 0, the window emptied, both flags off, defaults set.
  virtual void Clear();
  // Loads the window new values go into and begins its update.
  virtual void BeginUpdate();
  // An empty text gives -1; otherwise the index in the current window plus
  // its start (moving to the next window when this one fills). A full
  // dictionary (the window starts at Capacity) raises "The dictionary is full.".
  virtual int32_t Intern(std::string_view text);
  // Intern with the text's TInternTable::HashText already made.
  int32_t InternHashed(std::string_view text, uint32_t hash);
  // Fetches the current window's slot for a hash ahead of InternHashed.
  void Prefetch(uint32_t hash) const { window_->Prefetch(hash); }
  void PrefetchValue(uint32_t hash) const { window_->PrefetchValue(hash); }
  // Empties the window and returns its memory; nothing is saved.
  virtual void Release();
  // Changed, which is then cleared. Set by every window move, so it does
  // not tell whether an index still stands for the same text: Generation does.
  virtual bool TakeChanged();
  // Stands for what the indexes mean: new whenever they may stand for other
  // texts (made, cleared, loaded, assigned, given another volume), never for
  // a window loaded, saved or released. Drawn from one count for the whole
  // process, so two dictionaries never share one: whoever remembers answers
  // per index keeps them while the generation stays.
  uint64_t Generation() const { return generation_; }
  // The text of a global index: empty for -1 and for an index never given
  // out; loads the index's window when another one is current.
  virtual void GetText(int32_t index, std::string& text);
  // The same text as a view into the current window: valid until the
  // window moves, changes or is released.
  std::string_view Text(int32_t index);
  // Ends the window's update and saves it (NextWindow): the volume is open.
  void EndUpdate();

  TReference* Window() const { return window_.get(); }
  int64_t WindowStart() const { return window_start_; }
  int64_t WindowEnd() const { return window_end_; }
  int32_t Total() const { return total_; }
  int32_t WindowSize() const { return window_size_; }
  void SetWindowSize(int32_t size);
  // The number of values whole windows of 32-bit indexes can hold.
  int64_t Capacity() const;
  bool Loaded() const { return loaded_; }
  bool Changed() const { return changed_; }
  // The storage's volume; borrowed, set by the storage.
  TAfsVolume* Volume() const { return volume_; }
  void SetVolume(TAfsVolume* volume);

  void Define(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 private:
  std::string WindowName(int64_t start) const { return Name() + std::to_string(start); }
  TAfsVolume& CheckedVolume(const char* method) const;
  void NewGeneration();
  // Makes the window of a global index current, loading it, and answers
  // whether the index reads a text there (GetText's empty cases answer
  // false).
  bool ShowWindowOf(int32_t index);

  TRef<TReference> window_;
  int64_t window_start_ = 0;
  int64_t window_end_ = 0;
  int32_t total_ = 0;
  int32_t window_size_ = kDefaultWindowSize;
  bool loaded_ = false;
  bool changed_ = false;
  TAfsVolume* volume_ = nullptr;
  uint64_t generation_ = 0;
  int64_t capacity_ = 0;       // Capacity() for capacity_size_
  int32_t capacity_size_ = 0;  // 0: not made yet
};
