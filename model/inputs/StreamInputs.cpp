#include "model/inputs/StreamInputs.h"

#include <algorithm>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/streams/AdvStreams.h"

void TStreamInput::Open() {
  inherited::Open();
  const int64_t size = GetStream()->GetSize();
  if (size < 0) return;
  count_ = size;
  if (count_ < index_) index_ = 0;
}

void TStreamInput::Reset() {
  inherited::Reset();
  index_ = 0;
  used_ = 0;
}

void TStreamInput::Commit() {
  inherited::Commit();
  index_ = count_;
}

void TStreamInput::Resume() {
  inherited::Resume();
  GetStream()->SetPosition(index_);
}

double TStreamInput::GetProgress() const {
  return count_ == 0 ? 0 : static_cast<double>(index_) / static_cast<double>(count_);
}

int32_t TStreamInput::ReadHead(void* buffer, int32_t count) {
  TAdvAccessStream* stream = GetStream();
  const int64_t position = stream->GetPosition();
  const auto wanted = static_cast<int32_t>(std::clamp<int64_t>(stream->Readable(), 0, count));
  if (wanted > 0) stream->Read(buffer, wanted);
  stream->SetPosition(position);
  return wanted;
}

TAdvAccessStream* TStreamInput::GetStream() { throw EInput(this, "Stream", "Stream not assigned."); }

void TStreamInput::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TStreamInput*>(source);
  index_ = other->index_;
  count_ = other->count_;
  used_ = other->used_;
}

void TStreamInput::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Index").DefineInteger64(index_);
  filer.Field("Count").DefineInteger64(count_);
  // Files written before "Used" existed end here.
  if (IsA<TAdvReader>(&filer) && filer.Peek() != TAdvFilerType::Integer64) return;
  filer.Field("Used").DefineInteger64(used_);
}
