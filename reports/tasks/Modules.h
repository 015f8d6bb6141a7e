#pragma once

// TModule: the base of every workspace module. A module owns a synopsis (the
// HTML lines in which a long operation tells the user what it did), runs an
// action engine on worker threads while the main thread polls it, carries a
// stop request with a status text, and turns exceptions into synopsis lines.
//
// Around each long operation a module calls Reset, runs, and calls Finish;
// Stop may come at any time from the main thread and only sets Stopping and
// Status, which the running code tests. The synopsis keeps the lines of the
// last run until the next Reset.
//
// Threads: every operation runs on the main thread. The workers of an engine
// see only their engine, never the module.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/threads/WorkActions.h"

class TActionEngine;
class TSynopsis;

class TModule : public TAdvPersistent {
  ADV_CLASS(TModule, TAdvPersistent)

  using TIdleEvent = std::function<void()>;

  TModule();

  // Owned, made with the module. Each line is an HTML fragment with a style
  // number, which the synopsis view shows as the line's icon.
  TSynopsis& Synopsis() const { return *synopsis_; }

  // Called on every pass of RunEngine's polling loop; bound to the module's
  // own Idle at construction. A progress dialog rebinds it for the length of
  // a run (it pumps the window messages there) and restores it afterwards.
  const TIdleEvent& OnIdle() const { return on_idle_; }
  void SetOnIdle(TIdleEvent event) { on_idle_ = std::move(event); }

  bool Stopping() const { return stopping_; }
  void SetStopping(bool stopping) { stopping_ = stopping; }
  // Shown while stopping.
  const std::string& Status() const { return status_; }
  void SetStatus(std::string_view status) { status_.assign(status); }

  // Nothing; the default target of OnIdle.
  virtual void Idle() {}
  // "was" for a count below 2, else "were".
  virtual void WasWere(int64_t count, std::string& text) const;
  // Runs the engine to its end while this thread polls it: nothing and false
  // for no engine or one that is not Ready; else Initialise, then OnIdle and
  // Execute while the engine is Active, then Finalise. When the loop raises,
  // the engine is stopped and finalised and that exception goes on. Finalise
  // raises the exception of a failed action once every worker has ended.
  // True unless the engine was stopped.
  virtual bool RunEngine(TActionEngine* engine);
  // Runs `work` once on a worker as the module's engine (RunEngine): this
  // thread keeps polling, so a window stays answering while a file is read
  // or a server waits. While it runs, Progress is the work's and Stop
  // reaches it when `stoppable`. What the work raises goes on from here.
  // True unless stopped.
  bool RunWork(const TWorkAction::TWork& work, bool stoppable);
  // The work being run; none otherwise.
  TWorkEngine* CurrentWork() const { return work_.get(); }
  // Stop acts on the running work (false while work that cannot stop runs).
  bool CanStop() const;
  // The text shown for an exception: an EAdvanced's bare reason (no class and
  // method prefix), another std::exception's what(), any other object's type
  // name; empty for none.
  virtual void ExceptionMessage(std::exception_ptr exception, std::string& text) const;
  // Adds a synopsis line. Inside an exception handler the line is the text,
  // " <i>", the handled exception's message (HTML-escaped) and " </i>";
  // outside, the text alone. `text` is HTML: callers escape what came from
  // outside.
  virtual void Report(const std::string& text, uint8_t style);
  // Adds the text unchanged as a synopsis line; answers its index.
  virtual int32_t AddSynopsis(const std::string& text, uint8_t style);
  // Nothing in the base.
  virtual void Clear() {}
  // Before a run: Stopping false, Status empty, synopsis emptied.
  virtual void Reset();
  // After a run; nothing in the base.
  virtual void Finish() {}
  // Ready.
  virtual bool CanRun() { return Ready(); }
  virtual bool Ready() { return true; }
  // Stopping true, Status "Stopping ..."; the running work told to stop.
  // Work that cannot stop is left alone, and the status too.
  virtual void Stop();
  // The running work's progress; 0.0 without one.
  virtual double Progress();

 protected:
  ~TModule() override;

 private:
  TRef<TSynopsis> synopsis_;
  TIdleEvent on_idle_;
  TRef<TWorkEngine> work_;
  bool stopping_ = false;
  std::string status_;
};
