#pragma once

// TdlgValidateAliases ("Troubleshoot Aliases"): checks a working copy of
// the alias catalogue for items taken twice or made useless by masks, lists
// the problems and resolves them one by one (TdlgProblem) or ignores them;
// exports the list as text. The bar advances per alias. The caller copies
// the working catalogue back after OK. Main thread only.

#include <functional>
#include <string>

#include "foundation/objects/AdvObjects.h"
#include "views/aliases/AliasProblems.h"
#include "views/docks/TroubleshootDialogs.h"

class TCatalogue;

class TdlgValidateAliases : public TdlgTroubleshoot {
  Q_OBJECT
 public:
  explicit TdlgValidateAliases(QWidget* parent = nullptr);
  ~TdlgValidateAliases() override;

  // The working copy, owned: the caller assigns its catalogue to it before
  // Execute and takes it back after OK.
  TCatalogue& Catalogue() const { return *catalogue_; }
  const TAliasProblems& Problems() const { return problems_; }

 protected:
  int32_t CheckItemCount() const override;
  void CheckAll(const std::function<bool(int32_t item)>& after_item) override;
  void TakeFound() override;
  int32_t ProblemCount() const override { return problems_.Count(); }
  std::string ProblemRow(int32_t row) const override { return problems_.Get(row).description; }
  bool ProblemActive(int32_t row) const override { return problems_.Get(row).active; }
  void SortProblems(int32_t order) override;
  void IgnoreProblem(int32_t row) override { problems_.Ignore(row); }
  void ResolveProblem(int32_t row) override;
  std::string ExportText() const override { return AliasProblemsExportText(problems_); }
  std::string ExportTitle() const override { return "Export Troubleshoot Aliases to ..."; }

 private:
  TRef<TCatalogue> catalogue_;
  TAliasProblems problems_;
  TAliasProblems found_;  // the worker's, until the check ends
};
