#include "foundation/threads/AdvTasks.h"

void TAdvTask::Run() {
  Initialise();
  try {
    while (Active()) Execute();
  } catch (...) {
    Finalise();
    throw;
  }
  Finalise();
}

TAdvTaskAdapter::TAdvTaskAdapter(TAdvTask* task) : task_(task), thread_(MakeRef<TAdvTaskThread>()) {
  // The events reach whichever task is bound when the worker starts; the
  // binding changes only while no worker runs.
  thread_->SetOnInitialise([this] { task_->Initialise(); });
  thread_->SetOnFinalise([this] { task_->Finalise(); });
  thread_->SetOnProcess([this] { task_->Execute(); });
  thread_->SetOnActive([this] { return task_->Active(); });
}

TAdvTaskAdapter::~TAdvTaskAdapter() {
  if (task_) task_->Stop();
  thread_.reset();
}

void TAdvTaskAdapter::Run() {
  if (!task_) Error("Run", "No task to run.");
  thread_->Open();
}

void TAdvTaskAdapter::Stop() {
  if (task_) task_->Stop();
  thread_->Close();
}

bool TAdvTaskAdapter::Active() { return thread_->IsActive(); }
