/*
 * Works out from issue counts and read progress which buttons the summary offers, keeping no state
 * between calls.
 */
#include "views/storages/InputSummaries.h"

#include <algorithm>
#include <cmath>

#include "model/inputs/Inputs.h"

TSummaryOffer SummaryOfferFor(const TInputs* inputs, int64_t issue_total, int32_t limit) {
  TSummaryOffer offer;
  offer.review = issue_total > 0;
  bool counted = false;
  for (int32_t i = 0; inputs && i < inputs->Count(); ++i) {
    const TInput* input = inputs->GetInput(i);
    if (!input) continue;
    if (limit > 0 && input->GetIssueCount() < limit) continue;
    counted = true;
    // Rounded before comparing: alone, 0.994 gives 99 and offers "Continue", while 0.996 gives 100
    // and does not.
    const auto percent = static_cast<int32_t>(std::lround(input->GetProgress() * 100.0));
    offer.smallest = std::min(offer.smallest, percent);
  }
  offer.resume = counted && offer.smallest < 100;
  return offer;
}
