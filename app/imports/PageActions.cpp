/*
 * Feeds each hit to a page analysis instead of storing it, and writes the pages the analysis calls
 * back with as hits of their own day.
 */
#include "app/imports/PageActions.h"

#include <exception>

#include "model/hits/Hits.h"
#include "model/hits/Pages.h"
#include "model/storage/Stores.h"
#include "model/summaries/PageAnalyses.h"

TPageAction::TPageAction()
    : analysis_(MakeRef<TPageAnalysis>()), page_hit_(MakeRef<THit>()) {
  analysis_->SetCallback([this](TPage& page) { WritePage(page); });
}

TPageAction::~TPageAction() = default;

void TPageAction::WritePage(TPage& page) {
  // One hit object is refilled for each page, so it holds only the latest.
  PageToHit(page, *page_hit_);
  HitStore().SelectDay(page.GetDayNumber());
  HitStore().WriteHit(*page_hit_);
}

void TPageAction::Reset() {
  inherited::Reset();
  analysis_->Reset();
}

void TPageAction::Initialise() {
  inherited::Initialise();
  analysis_->Start();
}

void TPageAction::Finalise() {
  std::exception_ptr failure;
  try {
    // Finished while the stores are still open, as it may write pages; a failure is held back
    // until the inherited Finalise has run.
    analysis_->Finish();
  } catch (...) {
    failure = std::current_exception();
  }
  inherited::Finalise();
  if (failure) std::rethrow_exception(failure);
}

int32_t TPageAction::AddHit(THit& hit) { return analysis_->AddHit(hit); }
