/*
 * Checks a working copy of the alias catalogue and lets its problems be resolved one at a time.
 * CheckAll collects into found_, and TakeFound then moves the result to problems_, the list that
 * is shown, sorted and resolved. Keeping the two apart leaves the shown list untouched while a
 * check runs.
 */
#include "views/aliases/ValidateAliasesDialogs.h"

#include <vector>

#include "controls/LifeCycles.h"
#include "model/selection/Catalogues.h"
#include "views/docks/ProblemDialogs.h"

TdlgValidateAliases::TdlgValidateAliases(QWidget* parent)
    : TdlgTroubleshoot(parent, "No issues were found with your aliases.",
                       std::vector<const char*>(std::begin(kAliasProblemSortNames),
                                                std::end(kAliasProblemSortNames))),
      catalogue_(MakeRef<TCatalogue>()) {
  setObjectName(QStringLiteral("dlgValidateAliases"));
  setWindowTitle(QStringLiteral("Troubleshoot Aliases"));
  resize(560, 400);
}

// Defined here because the header only forward-declares TCatalogue, which catalogue_ has to
// release.
TdlgValidateAliases::~TdlgValidateAliases() = default;

int32_t TdlgValidateAliases::CheckItemCount() const { return catalogue_->Count(); }

void TdlgValidateAliases::CheckAll(const std::function<bool(int32_t item)>& after_item) {
  found_.Clear();
  CheckAliasCatalogue(*catalogue_, found_, after_item);
}

void TdlgValidateAliases::TakeFound() {
  problems_ = std::move(found_);
  // A moved-from list has no promised content, so it is emptied explicitly.
  found_.Clear();
}

void TdlgValidateAliases::SortProblems(int32_t order) {
  // The cast is unchecked: order must be a value of TAliasProblemSort.
  problems_.Sort(static_cast<TAliasProblemSort>(order));
}

void TdlgValidateAliases::ResolveProblem(int32_t row) {
  const TAliasProblem& problem = problems_.Get(row);
  const TAliasProblemChoices choices = AliasProblemChoicesOf(problem, *catalogue_);
  TLifePtr<TdlgProblem> dialog = CreateInitialised<TdlgProblem>(this);
  dialog->setWindowTitle(QStringLiteral("Resolve Alias Problem"));
  dialog->SetProblem(problem.description, choices.question);
  dialog->SetChoices(choices.choice[0], choices.choice[1], choices.choice[2]);
  dialog->Execute();
  // The answer is applied to both the problem list and the working catalogue, so the two stay in
  // step.
  ResolveAliasProblem(problems_, row, dialog->Result(), *catalogue_);
}
