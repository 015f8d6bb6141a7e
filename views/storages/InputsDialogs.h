#pragma once

// TdlgInputs, "Inputs Summary": the synopsis of an import with "Issues" to
// review what it found and "Continue" (optionally ignoring further issues)
// when the issue limit stopped an input part way. Main thread only.

#include <cstdint>

#include "views/docks/SynopsisDialogs.h"
#include "views/storages/InputSummaries.h"

class QCheckBox;
class TInputs;

class TdlgInputs : public TdlgSynopsis {
  Q_OBJECT
 public:
  explicit TdlgInputs(QWidget* parent = nullptr);

  // Borrowed: the inputs of the import (the input module's list), read for
  // how far the stopped ones got.
  void SetInputs(const TInputs* inputs) { inputs_ = inputs; }
  void SetIssueTotal(int64_t total) { issue_total_ = total; }
  // The setting "Limit".
  void SetLimit(int32_t limit) { limit_ = limit; }
  const TSummaryOffer& Offer() const { return offer_; }

  // The answer (TSummaryAnswer as a number): 1 review the issues, 2 close,
  // 4 continue, 5 continue ignoring further issues. An empty synopsis shows
  // nothing and answers 2.
  int32_t ExecuteSummary();
  void UpdateControls() override;
  void btnContinueClick();

  QPushButton* btnReview;
  QPushButton* btnContinue;
  QWidget* pnlIgnore;
  QCheckBox* chkIgnore;

 private:
  const TInputs* inputs_ = nullptr;
  int64_t issue_total_ = 0;
  int32_t limit_ = 0;
  TSummaryOffer offer_;
};
