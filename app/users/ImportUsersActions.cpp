/*
 * Runs the users import in two halves: the action reads groups and users into its own lists on a
 * worker, then the engine turns those lists into aliases and result lines. Control goes from the
 * engine's Initialise, which hands over the item and factory, to the action's Initialise, and back
 * to the engine's Finalise. The lists need no lock because the engine reads them only after the
 * base's Finalise has waited for the worker. Only the progress count is shared while reading, and
 * it is atomic.
 */
#include "app/users/ImportUsersActions.h"

#include "app/tasks/TaskItems.h"
#include "app/users/DirectoryEntries.h"
#include "app/users/DirectoryReaders.h"
#include "app/users/DirectorySources.h"
#include "app/users/UserAliasWriters.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "model/selection/Catalogues.h"
#include "model/selection/StringAliases.h"
#include "model/selection/Synopses.h"

namespace {

constexpr uint8_t kImportUsersLineStyle = 0;

}  // namespace

TImportAction::TImportAction() : users_(new TLdapUsers()), groups_(new TLdapGroups()) {}

TImportAction::~TImportAction() = default;

void TImportAction::Reset() {
  inherited::Reset();
  users_->Clear();
  groups_->Clear();
  groups_read_ = false;
  read_ = 0;
}

void TImportAction::Initialise() {
  inherited::Initialise();
  users_->Clear();
  groups_->Clear();
  groups_read_ = false;
  read_ = 0;
  std::unique_ptr<TDirectorySource> source = SourceFactory();
  source->Bind();
  // Groups come first because the user filter looks up members in the groups just read.
  if (Item->ImportGroups || Item->FilterGroups) ReadGroups(*source);
  if (!Stopped()) ReadUsers(*source);
}

void TImportAction::ReadGroups(TDirectorySource& source) {
  const TAdvStrings& named = Item->Groups();
  ReadDirectoryGroups(
      source, *groups_,
      [&named](const std::string& name) { return named.Count() == 0 || named.Exists(name); },
      [this](const TLdap&, int32_t) {
        // Groups and users add to the same count, so Position keeps rising from one reading to the
        // next.
        ++read_;
        return !Stopped();
      });
  // Set even when no group matched, which still gives the line "Found 0 user groups."; a raised
  // failure leaves it false.
  groups_read_ = true;
}

void TImportAction::ReadUsers(TDirectorySource& source) {
  const TAdvStrings& named = Item->Groups();
  // Names alone do not filter: when neither group switch is on, no groups are read and every user
  // is kept.
  const bool filter = named.Count() > 0 && groups_->Count() > 0;
  ReadDirectoryUsers(
      source, *users_,
      [&](const TLdapUser& user) {
        return !filter || IsMemberOfAnyGroup(*groups_, user.DistinguishedName,
                                             [&named](const TLdap& group) {
                                               return named.Exists(group.Name());
                                             });
      },
      [this](const TLdap&, int32_t) {
        ++read_;
        return !Stopped();
      });
}

TImportUsersEngine::TImportUsersEngine() { SetActionCount(1); }

TImportUsersEngine::~TImportUsersEngine() = default;

bool TImportUsersEngine::Ready() {
  return Item != nullptr && Catalogue != nullptr && inherited::Ready();
}

void TImportUsersEngine::Initialise() {
  new_users_ = 0;
  // Must come before the base's Initialise, since the action is not ready without both and its
  // worker uses them.
  ImportAction()->Item = Item;
  ImportAction()->SourceFactory = SourceFactory;
  inherited::Initialise();
}

void TImportUsersEngine::Finalise() {
  inherited::Finalise();
  // Both flags are checked, so a stop of either the engine or its action leaves the catalogue
  // unchanged.
  if (!Stopped() && !ImportAction()->Stopped()) WriteResults();
}

void TImportUsersEngine::WriteResults() {
  TImportAction& action = *ImportAction();
  auto line = [this](const std::string& text) {
    if (Output != nullptr) Output->AddLine(text, kImportUsersLineStyle);
  };
  if (action.GroupsRead()) line(Format("Found %d user groups.", {action.Groups().Count()}));
  line(Format(Item->ImportGroups && Item->Groups().Count() > 0 ? "Found %d users in selected groups."
                                                                : "Found %d users.",
              {action.Users().Count()}));
  // The counts above are already in the output when this or the next check raises, but no alias
  // has been written.
  if (Item->Alias.empty()) throw EAction(this, "Finalise", "The users import names no alias kind.");
  auto* target = AdvCast<TStringAliases>(Catalogue->ForceGroup(Item->Alias));
  if (target == nullptr) {
    throw EAction(this, "Finalise", "The alias kind " + Item->Alias + " cannot hold user aliases.");
  }
  TUserAliasOptions options;
  options.import_groups = Item->ImportGroups;
  if (Item->IncludeDomain) options.domain_prefix = Item->Domain;
  if (OnSharedFilesUpdating) OnSharedFilesUpdating(true);
  // The guard must be lowered on the failing path too, or it would stay raised after the import;
  // the failure then goes on to the caller.
  try {
    new_users_ = WriteUserAliases(*Catalogue, *target, action.Users(), action.Groups(), options);
  } catch (...) {
    if (OnSharedFilesUpdating) OnSharedFilesUpdating(false);
    throw;
  }
  if (OnSharedFilesUpdating) OnSharedFilesUpdating(false);
  if (!Item->ImportGroups) {
    line(Format("Added to %s, including %d new users.", {EncodeHTML(target->Name()), new_users_}));
  }
}
