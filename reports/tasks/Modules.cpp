/*
 * Runs work on an engine while the calling thread polls it, and turns exceptions into synopsis
 * lines. RunWork puts the work into an engine, keeps that engine in work_ for the length of the
 * run and leaves the polling to RunEngine. CanStop, Progress and Stop read work_, so they concern
 * the work only during that time. Report gets the text of the exception being handled from
 * ExceptionMessage.
 */
#include "reports/tasks/Modules.h"

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/threads/ActionEngines.h"
#include "model/selection/Synopses.h"
#include "platform/ExceptionTypes.h"

TModule::TModule() : synopsis_(MakeRef<TSynopsis>()), on_idle_([this] { Idle(); }) {}

TModule::~TModule() = default;

void TModule::WasWere(int64_t count, std::string& text) const {
  text = count < 2 ? "was" : "were";
}

bool TModule::RunEngine(TActionEngine* engine) {
  if (!engine || !engine->Ready()) return false;
  engine->Initialise();
  try {
    while (engine->Active()) {
      if (on_idle_) on_idle_();
      engine->Execute();
    }
  } catch (...) {
    // The loop's own failure is the one the caller hears of. The workers
    // are told to stop, or Finalise would wait for ones that never end, and
    // are joined all the same.
    try {
      engine->Stop();
      engine->Finalise();
    } catch (...) {
    }
    throw;
  }
  // Outside the try, so that an exception raised here goes straight to the caller and Finalise is
  // not called a second time.
  engine->Finalise();
  return !engine->Stopped();
}

bool TModule::RunWork(const TWorkAction::TWork& work, bool stoppable) {
  TRef<TWorkEngine> engine = MakeRef<TWorkEngine>();
  engine->Work().SetWork(work, stoppable);
  work_ = engine;
  // Clears work_ on a normal return and on an exception alike; a leftover engine would keep
  // Progress and CanStop answering for finished work.
  struct TEnd {
    TModule* module;
    ~TEnd() { module->work_ = nullptr; }
  } end{this};
  return RunEngine(engine.get());
}

bool TModule::CanStop() const { return !work_ || work_->Work().Stoppable(); }

double TModule::Progress() { return work_ ? work_->Progress() : 0.0; }

void TModule::ExceptionMessage(std::exception_ptr exception, std::string& text) const {
  text.clear();
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (const EAdvanced& e) {
    text = e.Reason();
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = platform::CurrentExceptionTypeName();
  }
}

void TModule::Report(const std::string& text, uint8_t style) {
  std::exception_ptr current = std::current_exception();
  if (!current) {
    AddSynopsis(text, style);
    return;
  }
  std::string message;
  ExceptionMessage(current, message);
  AddSynopsis(text + " <i>" + EncodeHTML(message) + " </i>", style);
}

int32_t TModule::AddSynopsis(const std::string& text, uint8_t style) {
  return synopsis_->AddLine(text, style);
}

void TModule::Reset() {
  stopping_ = false;
  status_.clear();
  synopsis_->Clear();
}

void TModule::Stop() {
  // A refused stop is dropped, not kept for later: stopping_ stays as it was.
  if (!CanStop()) return;
  stopping_ = true;
  status_ = "Stopping ...";
  if (work_) work_->Stop();
}
