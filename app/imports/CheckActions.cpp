#include "app/imports/CheckActions.h"

#include "model/hits/TalladorHits.h"
#include "model/inputs/Inputs.h"
#include "model/selection/Profilers.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"

namespace {

// Records between two refreshes of the progress counters.
constexpr uint32_t kProgressStep = 4096;

}  // namespace

// ---- TCheckAction

TCheckAction::TCheckAction()
    : inputs_(MakeRef<TInputs>()),
      hit_store_(MakeRef<THitStore>()),
      content_store_(MakeRef<TDataStore>()),
      profiler_(MakeRef<TInputProfiler>()) {}

TCheckAction::~TCheckAction() = default;

void TCheckAction::AddInput(TInput* input) {
  inputs_->Add(input->Link());
  position_at_start_ += input->GetPosition();
  total_bytes_ = inputs_->GetSize() - position_at_start_;
}

void TCheckAction::Reset() {
  inherited::Reset();
  inputs_->Clear();
  position_at_start_ = 0;
  next_ = 0;
  done_ = 0;
  total_bytes_ = 0;
}

bool TCheckAction::Ready() { return storage_ != nullptr && inputs_->Count() > 0; }

void TCheckAction::Initialise() {
  inherited::Initialise();
  next_ = 0;
  counted_ = 0;
  storage_->BeginUpdate();
  update_begun_ = true;
  for (TStore* store : {static_cast<TStore*>(hit_store_.get()),
                        static_cast<TStore*>(content_store_.get())}) {
    store->SetStorage(storage_);
    store->SetVolume(storage_->Volume());
    store->ForWriting();
  }
  hit_store_->SetDeflateOnWorker(deflate_on_worker_);
  hit_store_->SetInternInStages(true);
  // The hit stays unbound: a bound hit would fill a text the record left
  // empty from the dictionaries, by the indexes of the hit stored before it.
}

void TCheckAction::Execute() {
  const int32_t index = next_.load(std::memory_order_relaxed);
  if (index >= inputs_->Count()) return;
  next_.store(index + 1, std::memory_order_relaxed);
  current_ = inputs_->GetInput(index);
  ReadInput(*current_);
  current_ = nullptr;
  UpdateDone();
}

bool TCheckAction::Active() {
  return next_.load(std::memory_order_relaxed) < inputs_->Count() && !Stopped();
}

void TCheckAction::Finalise() {
  // Every step runs, whatever the one before it raised; the first failure
  // goes on.
  std::exception_ptr failure;
  auto step = [&](auto&& work) {
    try {
      work();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  step([&] { hit_store_->Close(); });
  step([&] { hit_store_->SetInternInStages(false); });
  // The deflate thread ends with the import.
  step([&] { hit_store_->SetDeflateOnWorker(false); });
  step([&] { content_store_->Close(); });
  if (update_begun_) {
    update_begun_ = false;
    step([&] { storage_->EndUpdate(); });
  }
  step([&] { inherited::Finalise(); });
  if (failure) std::rethrow_exception(failure);
}

void TCheckAction::Counted() {
  if (++counted_ % kProgressStep == 0) UpdateDone();
}

void TCheckAction::UpdateDone() {
  done_.store(inputs_->GetPosition() - position_at_start_, std::memory_order_relaxed);
}

int32_t TCheckAction::AddHit(THit& hit) {
  const int32_t day = hit.GetDayNumber();
  if (TAdvStream* content = hit.Content()) {
    content_store_->SelectDay(day);
    hit.SetContentOffset(content_store_->WriteContent(*content));
  }
  if (profile_on_import_ && hit.Category().empty()) {
    profiler_->GetProfileName(hit.Destination(), hit.Resource(), category_, hit.Protocol());
    hit.SetCategory(category_);
  }
  hit_store_->SelectDay(day);
  hit_store_->WriteHit(hit);
  return 1;
}

// ---- TCheckEngine

int32_t TCheckEngine::GetInputsRead() const {
  int32_t count = 0;
  for (int32_t i = 0; i < Actions()->Count(); ++i) count += GetCheckAction(i)->GetCount();
  return count;
}

bool TCheckEngine::AllRead() const {
  for (int32_t i = 0; i < Inputs().Count(); ++i) {
    const TInput* input = Inputs().GetInput(i);
    if (input->GetPosition() < input->GetSize()) return false;
  }
  return true;
}

void TCheckEngine::Initialise() {
  TStorage* storage = Storage();
  if (storage && storage->Locked()) Error("Open", "Cannot import hits into a locked storage.");
  const int32_t actions = Actions()->Count();
  for (int32_t i = 0; i < actions; ++i) {
    TCheckAction* action = GetCheckAction(i);
    action->Reset();
    action->SetIgnoreLimit(ignore_limit_);
    action->SetStorage(storage);
    action->SetProfileOnImport(profile_on_import_);
    action->SetDeflateOnWorker(deflate_on_worker_);
  }
  for (int32_t i = 0; actions > 0 && i < Inputs().Count(); ++i) {
    GetCheckAction(i % actions)->AddInput(Inputs().GetInput(i));
  }
  try {
    if (profile_on_import_) {
      profiling_ = true;
      for (int32_t i = 0; i < actions; ++i) GetCheckAction(i)->Profiler().BeginProfiling();
    }
    inherited::Initialise();
  } catch (...) {
    EndProfilers();
    throw;
  }
}

void TCheckEngine::Finalise() {
  try {
    inherited::Finalise();
  } catch (...) {
    EndProfilers();
    throw;
  }
  EndProfilers();
}

void TCheckEngine::EndProfilers() {
  if (!profiling_) return;
  profiling_ = false;
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    TInputProfiler& profiler = GetCheckAction(i)->Profiler();
    if (profiler.IsOpen()) profiler.EndProfiling();
  }
}
