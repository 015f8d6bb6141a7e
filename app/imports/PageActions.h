#pragma once

// The page import: TPageAction reads its inputs as the check action does,
// but hands each accepted hit to a page analysis, which joins each user's
// web hits into page views; every finished page is written to the day
// stores as one hit record in place of the hits. TPageEngine runs it.
//
// Threads: as CheckActions.h; the analysis belongs to the action's worker.

#include "app/imports/CheckActions.h"

class TPage;
class TPageAnalysis;

class TPageAction : public TCheckAction {
  ADV_CLASS(TPageAction, TCheckAction)

  TPageAction();

  TPageAnalysis& Analysis() const { return *analysis_; }

  // Writes the page as one hit record into the store of its day (worker).
  virtual void WritePage(TPage& page);

  // The inherited reset, then the analysis's.
  void Reset() override;
  // The inherited initialisation, then the analysis started.
  void Initialise() override;
  // The analysis finished (its last pages written), then in every case the
  // inherited finalisation.
  void Finalise() override;

 protected:
  ~TPageAction() override;

  // The hit goes to the analysis; answers the pages it finished.
  int32_t AddHit(THit& hit) override;

 private:
  TRef<TPageAnalysis> analysis_;
  TRef<THit> page_hit_;  // reused for every page written
};

class TPageEngine : public TCheckEngine {
  ADV_CLASS(TPageEngine, TCheckEngine)

  TAdvClass ActionClass() const override { return &TPageAction::ClassInfo(); }
};
