/*
 * Supplies the profile-specific steps of the troubleshoot dialog. A check gathers its problems in
 * one list, which is then moved into the list that the rows, sorting and resolving work on.
 * Repairs change only the dialog's own copy of the profiles.
 */
#include "views/profiles/ValidateProfilesDialogs.h"

#include <vector>

#include "controls/LifeCycles.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Profiles.h"
#include "views/docks/ProblemDialogs.h"

TdlgValidateProfiles::TdlgValidateProfiles(QWidget* parent)
    : TdlgTroubleshoot(parent, "No issues were found with your profiles.",
                       std::vector<const char*>(std::begin(kProfileProblemSortNames),
                                                std::end(kProfileProblemSortNames))),
      profiles_(MakeRef<TProfiles>()) {
  setObjectName(QStringLiteral("dlgValidateProfiles"));
  setWindowTitle(QStringLiteral("Troubleshoot Profiles"));
  profiles_->BeginUpdate();  // a working copy: never published
  show_after_failure_ = true;
  wait_cursor_ = true;
  resize(600, 420);
}

// Defined here because the header only forward-declares TProfiles, which must be complete for the
// reference to be released.
TdlgValidateProfiles::~TdlgValidateProfiles() = default;

int32_t TdlgValidateProfiles::CheckItemCount() const { return profiles_->GetCount(); }

void TdlgValidateProfiles::CheckAll(const std::function<bool(int32_t item)>& after_item) {
  // A repeated check starts empty instead of adding to earlier finds.
  found_.Clear();
  CheckProfileKeywords(*profiles_, found_, after_item);
}

void TdlgValidateProfiles::TakeFound() {
  problems_ = std::move(found_);
  // A moved-from object has no promised content, so it is emptied explicitly.
  found_.Clear();
}

std::string TdlgValidateProfiles::ProblemRow(int32_t row) const {
  const TProfileProblem& problem = problems_.Get(row);
  return std::string(ProfileProblemKindName(problem.kind)) + " -- " + problem.description;
}

void TdlgValidateProfiles::SortProblems(int32_t order) {
  // The unchecked cast needs TProfileProblemSort to follow the order of kProfileProblemSortNames.
  problems_.Sort(static_cast<TProfileProblemSort>(order));
}

void TdlgValidateProfiles::ResolveProblem(int32_t row) {
  const TProfileProblem& problem = problems_.Get(row);
  const TProfileProblemChoices choices = ProfileProblemChoicesOf(problem, *profiles_);
  TLifePtr<TdlgProblem> dialog = CreateInitialised<TdlgProblem>(this);
  dialog->setWindowTitle(ToQString(choices.caption));
  dialog->SetProblem(problem.description, choices.question);
  dialog->SetChoices(choices.choice[0], choices.choice[1], choices.choice[2]);
  dialog->Execute();
  // Execute's own answer is not used: Result() alone tells ResolveProfileProblem what was chosen.
  ResolveProfileProblem(*profiles_, problems_, row, dialog->Result());
}
