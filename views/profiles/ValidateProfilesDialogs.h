#pragma once

// TdlgValidateProfiles ("Troubleshoot Profiles"): checks a working copy of
// the profiles for keywords two profiles share, includes another profile
// takes first, includes their own excludes cancel and superfluous keywords;
// lists the problems ("<kind> -- <description>"), resolves them one by one
// (TdlgProblem) or ignores them, and exports the list as text. The bar
// advances per profile and the wait cursor shows while the check runs; the
// list and OK come also after a check that failed part-way. The caller
// copies the working profiles back after OK. Main thread only.

#include <functional>
#include <string>

#include "foundation/objects/AdvObjects.h"
#include "views/docks/TroubleshootDialogs.h"
#include "views/profiles/ProfileProblems.h"

class TProfiles;

class TdlgValidateProfiles : public TdlgTroubleshoot {
  Q_OBJECT
 public:
  explicit TdlgValidateProfiles(QWidget* parent = nullptr);
  ~TdlgValidateProfiles() override;

  // The working copy, owned, never published: the caller assigns its
  // profiles to it before Execute and takes it back after OK.
  TProfiles& Profiles() const { return *profiles_; }
  const TProfileProblems& Problems() const { return problems_; }

 protected:
  int32_t CheckItemCount() const override;
  void CheckAll(const std::function<bool(int32_t item)>& after_item) override;
  void TakeFound() override;
  int32_t ProblemCount() const override { return problems_.Count(); }
  std::string ProblemRow(int32_t row) const override;
  bool ProblemActive(int32_t row) const override { return problems_.Get(row).active; }
  void SortProblems(int32_t order) override;
  void IgnoreProblem(int32_t row) override { problems_.Ignore(row); }
  void ResolveProblem(int32_t row) override;
  std::string ExportText() const override { return ProfileProblemsExportText(problems_); }
  std::string ExportTitle() const override { return "Export Troubleshoot Profiles to ..."; }

 private:
  TRef<TProfiles> profiles_;
  TProfileProblems problems_;
  TProfileProblems found_;  // the worker's, until the check ends
};
