#include "model/storage/MultiReferences.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/storage/StorageParts.h"

TMultiReference::TMultiReference() : window_(new TReference()) {
  SetDefaults();
  NewGeneration();
}

void TMultiReference::NewGeneration() {
  static std::atomic<uint64_t> last_generation{0};
  generation_ = last_generation.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TMultiReference::SetVolume(TAfsVolume* volume) {
  if (volume != volume_) NewGeneration();
  volume_ = volume;
}

TRef<TMultiReference> TMultiReference::CreateNamed(std::string_view name) {
  TRef<TMultiReference> reference(new TMultiReference());
  reference->SetName(name);
  return reference;
}

TAfsVolume& TMultiReference::CheckedVolume(const char* method) const {
  if (!volume_) Error(method, "Volume not assigned.");
  return *volume_;
}

void TMultiReference::SetWindowSize(int32_t size) {
  if (size < 1) Error("SetWindowSize", "Invalid window size " + std::to_string(size));
  window_size_ = size;
}

int64_t TMultiReference::Capacity() const {
  const int64_t size = window_size_;
  return std::numeric_limits<int32_t>::max() / size * size;
}

void TMultiReference::NextWindow() {
  SavePart(WindowName(window_start_), *window_, true);
  // The next window fills as far as this one: its look-up keeps the room.
  window_->ClearKeepingRoom();
  window_start_ += window_size_;
  window_end_ = window_start_ + window_size_;
  // Ending the update of a full dictionary moves past Capacity: the total
  // stays at what the indexes can hold.
  total_ = static_cast<int32_t>(std::min(std::max<int64_t>(total_, window_start_), Capacity()));
  loaded_ = false;
  changed_ = true;
}

void TMultiReference::LoadWindow(int64_t n) {
  window_start_ = n * window_size_;
  window_end_ = window_start_ + window_size_;
  // An unreadable or missing window gives empty texts, never another
  // window's texts at these indexes.
  window_->Clear();
  try {
    LoadPart(WindowName(window_start_), *window_, true);
  } catch (const EAdvanced&) {
    window_->Clear();
  }
  // More values than a window holds: their indexes would reach into the next
  // window. Damaged; read as empty.
  if (window_->Count() > window_size_) window_->Clear();
  loaded_ = true;
  changed_ = true;
}

void TMultiReference::SavePart(const std::string& name, TAdvPersistent& object, bool compressed) {
  SaveVolumePart(CheckedVolume("SavePart"), name, object, compressed);
}

void TMultiReference::LoadPart(const std::string& name, TAdvPersistent& object, bool compressed) {
  TAfsVolume& volume = CheckedVolume("LoadPart");
  volume.Open();
  try {
    LoadVolumePart(volume, name, object, compressed);
  } catch (...) {
    volume.Close();
    throw;
  }
  volume.Close();
}

void TMultiReference::SetDefaults() { window_size_ = kDefaultWindowSize; }

void TMultiReference::Clear() {
  window_start_ = 0;
  window_end_ = 0;
  total_ = 0;
  window_->Clear();
  loaded_ = false;
  changed_ = false;
  SetDefaults();
  NewGeneration();
}

void TMultiReference::BeginUpdate() {
  const int64_t t = total_;
  const int64_t s = window_size_;
  window_->Clear();
  if (t % s != 0 || t <= 0) {
    LoadWindow(std::max<int64_t>(t, 0) / s);
  } else {
    LoadWindow(std::max<int64_t>(0, t / s - 1));
    if (window_->Count() >= s) {
      window_->Clear();
      LoadWindow(t / s);
    } else {
      total_ = static_cast<int32_t>(window_->Count() + s * (t / s - 1));
    }
  }
  window_->BeginUpdate();
}

int32_t TMultiReference::Intern(std::string_view text) {
  return InternHashed(text, TInternTable::HashText(text));
}

int32_t TMultiReference::InternHashed(std::string_view text, uint32_t hash) {
  if (text.empty()) return kNoIndex;
  // Windows are whole: one that starts below Capacity ends within it.
  // Capacity divides: it is remembered for the window size it was made for.
  if (capacity_size_ != window_size_) {
    capacity_ = Capacity();
    capacity_size_ = window_size_;
  }
  if (window_start_ >= capacity_) Error("Intern", "The dictionary is full.");
  const int64_t index = window_->InternHashed(text, hash) + window_start_;
  if (window_->Count() >= window_size_) NextWindow();
  return static_cast<int32_t>(index);
}

void TMultiReference::Release() {
  window_->Release();
  loaded_ = false;
  changed_ = true;
}

bool TMultiReference::TakeChanged() { return std::exchange(changed_, false); }

bool TMultiReference::ShowWindowOf(int32_t index) {
  int64_t limit = total_;
  if (loaded_) limit = std::max<int64_t>(limit, window_start_ + window_->Count());
  if (index < 0 || index >= limit) return false;
  if (!loaded_ || index < window_start_ || index >= window_end_) {
    // While an update runs the window holds unsaved values: keep them.
    if (window_->Prepared()) return false;
    LoadWindow(index / window_size_);
  }
  return true;
}

void TMultiReference::GetText(int32_t index, std::string& text) {
  if (!ShowWindowOf(index)) {
    text.clear();
    return;
  }
  window_->GetText(index - window_start_, text);
}

std::string_view TMultiReference::Text(int32_t index) {
  if (!ShowWindowOf(index)) return {};
  return window_->Text(static_cast<int32_t>(index - window_start_));
}

void TMultiReference::EndUpdate() {
  window_->EndUpdate();
  NextWindow();
}

void TMultiReference::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Total").DefineInteger(total_);
  filer.Field("WindowSize").DefineInteger(window_size_);
}

void TMultiReference::Load(TAdvFiler& filer) {
  inherited::Load(filer);
  loaded_ = false;
  changed_ = false;
  NewGeneration();
  // Sizes come from the file: a window size of 0 would divide by zero, and a
  // total past what 32-bit indexes in whole windows can hold was never
  // written.
  if (window_size_ < 1 || total_ < 0 || total_ > Capacity()) {
    const int32_t size = window_size_;
    const int32_t total = total_;
    Clear();
    Error("Load", "Invalid window size " + std::to_string(size) + " or total " +
                      std::to_string(total) + ".");
  }
}

void TMultiReference::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TMultiReference*>(source);
  total_ = other->total_;
  window_size_ = other->window_size_;
  NewGeneration();
}
