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
  if (count_ < index_) {
    index_ = 0;
    ForgetResumeHeaders();
  }
}

void TStreamInput::Reset() {
  inherited::Reset();
  index_ = 0;
  used_ = 0;
  ForgetResumeHeaders();
}

void TStreamInput::Commit() {
  inherited::Commit();
  index_ = count_;
  // The lines up to the end were not read: their headers are not known.
  ForgetResumeHeaders();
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

void TStreamInput::SetResumeHeaders(std::string_view fields, std::string_view date) {
  resume_headers_known_ = true;
  resume_fields_.assign(fields);
  resume_date_.assign(date);
}

void TStreamInput::ForgetResumeHeaders() {
  resume_headers_known_ = false;
  resume_fields_.clear();
  resume_date_.clear();
}

TAdvAccessStream* TStreamInput::GetStream() { throw EInput(this, "Stream", "Stream not assigned."); }

void TStreamInput::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TStreamInput*>(source);
  index_ = other->index_;
  count_ = other->count_;
  used_ = other->used_;
  resume_headers_known_ = other->resume_headers_known_;
  resume_fields_ = other->resume_fields_;
  resume_date_ = other->resume_date_;
}

void TStreamInput::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Index").DefineInteger64(index_);
  filer.Field("Count").DefineInteger64(count_);
  // Files written before "Used" existed end here.
  const bool reading = IsA<TAdvReader>(&filer);
  if (reading && filer.Peek() != TAdvFilerType::Integer64) return;
  filer.Field("Used").DefineInteger64(used_);
  // Written only while known, so that every other input keeps the form it
  // always had; a subclass's own fields follow, none of them a string first.
  if (reading) {
    resume_headers_known_ = filer.Peek() == TAdvFilerType::String;
    if (!resume_headers_known_) return;
  } else if (!resume_headers_known_) {
    return;
  }
  filer.Field("ResumeFields").DefineString(resume_fields_);
  filer.Field("ResumeDate").DefineString(resume_date_);
}
