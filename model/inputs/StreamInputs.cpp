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
    resume_state_.clear();
  }
}

void TStreamInput::Reset() {
  inherited::Reset();
  index_ = 0;
  used_ = 0;
  ForgetResumeHeaders();
  resume_state_.clear();
}

void TStreamInput::Commit() {
  inherited::Commit();
  index_ = count_;
  // The lines up to the end were not read: their headers are not known.
  ForgetResumeHeaders();
  resume_state_.clear();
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

void TStreamInput::SetResumeState(std::string_view state) {
  if (state.size() > static_cast<std::size_t>(kMaxResumeState)) state = {};
  resume_state_.assign(state);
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
  resume_state_ = other->resume_state_;
}

void TStreamInput::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Index").DefineInteger64(index_);
  filer.Field("Count").DefineInteger64(count_);
  // Files written before "Used" existed end here.
  const bool reading = IsA<TAdvReader>(&filer);
  if (reading && filer.Peek() != TAdvFilerType::Integer64) return;
  filer.Field("Used").DefineInteger64(used_);
  // Each written only while there is one, so that every other input keeps
  // the form it always had; a subclass's own fields follow, none of them a
  // string or a binary first.
  if (reading) resume_headers_known_ = filer.Peek() == TAdvFilerType::String;
  if (resume_headers_known_) {
    filer.Field("ResumeFields").DefineString(resume_fields_);
    filer.Field("ResumeDate").DefineString(resume_date_);
  }
  if (reading) {
    resume_state_.clear();
    if (filer.Peek() != TAdvFilerType::Binary) return;
  } else if (resume_state_.empty()) {
    return;
  }
  // A stored length above the cap is refused by the reader, never allocated.
  filer.Field("ResumeState")
      .DefineBinaryBytes(resume_state_, reading ? kMaxResumeState
                                                : static_cast<int32_t>(resume_state_.size()));
}
