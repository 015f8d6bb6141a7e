/*
 * Walks a paged hit list with one page in memory at a time: 192 pooled records are overwritten as
 * each page is read, so a record from Current holds only until the next page loads. Define brings
 * in just the page positions; the records come from the file given to SetFile, which a non-empty
 * list needs before First.
 */
#include "upgrades/Tallador3Hits.h"

#include "foundation/support/AdvFormats.h"

namespace Tallador3Upgrades {

void TProtocol::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Protocol").DefineInteger8(protocol);
  filer.Field("User").DefineString(user);
  filer.Field("UserAddress").DefineCardinal(user_address);
  filer.Field("Site").DefineString(site);
  filer.Field("Initiated").DefineReal(initiated);
  filer.Field("Duration").DefineCardinal(duration);
  filer.Field("Size").DefineCardinal(size);
  filer.Field("Resource").DefineString(resource);
  filer.Field("Failed").DefineBoolean(failed);
  filer.Field("ContentOffset").DefineInteger64(content_offset);
  filer.Field("Profile").DefineString(profile);
  filer.Field("Department").DefineString(department);
  filer.Field("FileType").DefineString(file_type);
}

THits::THits() : reader_(MakeRef<TMyAdvReader>()), pages_(MakeRef<TAdvIntegers>()) {
  for (TRef<TProtocol>& record : pool_) record = MakeRef<TProtocol>();
}

void THits::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Capacity").DefineCardinal(capacity_);
  filer.Field("Pages").DefineObject(pages_);
  // A stored nil becomes an empty list, because the other methods use pages_ unchecked.
  if (!pages_) pages_ = MakeRef<TAdvIntegers>();
  // The pool may still hold a page of the former list, so the next LoadPage has to read.
  loaded_ = -1;
}

void THits::CheckPages(int64_t stream_length) const {
  // Starting at -1 admits position 0 and refuses negative ones; a repeated position is refused
  // too.
  int64_t previous = -1;
  for (int32_t i = 0; i < pages_->Count(); ++i) {
    const int64_t at = pages_->GetInteger(i);
    if (at <= previous || at >= stream_length) {
      Error("CheckPages", Format("Page %d starts at %d, outside the hits stream", {i, at}));
    }
    previous = at;
  }
}

void THits::LoadPage(int32_t page) {
  if (page == loaded_) return;
  if (!file_) Error("LoadPage", "The hit list has no file");
  // Stays -1 until all 192 records are read, so a read that raises never leaves a half-filled pool
  // marked as loaded.
  loaded_ = -1;
  file_->SetPosition(pages_->GetInteger(page));
  reader_->SetStream(file_);
  for (TRef<TProtocol>& record : pool_) record->Define(*reader_);
  loaded_ = page;
}

void THits::First() {
  page_ = 0;
  if (pages_->Count() == 0) {
    position_ = kPageSize;
    return;
  }
  LoadPage(0);
  position_ = 0;
}

void THits::Next() {
  // After the last page position_ stays at 192 or more, which makes More false.
  if (++position_ < kPageSize) return;
  if (page_ + 1 < pages_->Count()) {
    LoadPage(++page_);
    position_ = 0;
  }
}

void THits::Clear() {
  if (file_) {
    file_->SetSize(0);
    file_->SetPosition(0);
  }
  pages_->Clear();
  loaded_ = -1;
  page_ = 0;
  position_ = kPageSize;
  capacity_ = 0;
}

void TContents::Reset() {
  if (TAdvAccessStream* stream = Stream()) {
    stream->SetSize(0);
    stream->SetPosition(0);
  }
}

}  // namespace Tallador3Upgrades
