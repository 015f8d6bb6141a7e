/*
 * Decides the wizard's page order and button state, words its texts and merges read entries into
 * the kept lists. The functions hold no state: the page functions work only from the current page
 * and the choices passed in, so the forward and back tables must be changed together to stay
 * consistent. The merges first drop what is not selected and then add what was read, so a repeated
 * reading refreshes the lists without losing the selection.
 */
#include "views/users/ResolveGroupsFlows.h"

#include "app/users/DirectoryEntries.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"

namespace {

// Importing groups needs the group list just as filtering by group does, so either choice brings
// in the Groups page.
bool ResolveFiltersByGroup(const TResolveChoices& choices) {
  return choices.import_groups || choices.filter_groups;
}

// Copies the read values only and leaves the selection of the target alone; both merges rely on
// this.
void CopyResolvedEntry(TLdap& into, const TLdap& read) {
  into.SetName(read.Name());
  into.DistinguishedName = read.DistinguishedName;
  into.Mails().Assign(&read.Mails());
}

}  // namespace

// With mode 0 and no group choice the path is First, Setup, Server, Users, Summary, RunImport,
// Last. With mode 1 and a group filter it is First, Aliases, Setup, Server, Groups, Last. The
// users are read on entering Users from either Server or Groups.
TResolveStep ResolveNextStep(TResolvePage page, const TResolveChoices& choices) {
  const bool now = choices.mode == 0;
  switch (page) {
    case TResolvePage::First:
      return {now ? TResolvePage::Setup : TResolvePage::Aliases};
    case TResolvePage::Aliases:
      return {TResolvePage::Setup};
    case TResolvePage::Setup:
      return {TResolvePage::Server};
    case TResolvePage::Server:
      if (!ResolveFiltersByGroup(choices)) {
        return now ? TResolveStep{TResolvePage::Users, false, true} : TResolveStep{TResolvePage::Last};
      }
      return {TResolvePage::Groups, true, false};
    case TResolvePage::Groups:
      return now ? TResolveStep{TResolvePage::Users, false, true} : TResolveStep{TResolvePage::Last};
    case TResolvePage::Users:
      return {TResolvePage::Summary};
    case TResolvePage::Summary:
      return {TResolvePage::RunImport};
    case TResolvePage::RunImport:
    case TResolvePage::Last:
      return {TResolvePage::Last};
  }
  return {page};
}

// Mirrors ResolveNextStep, skipping the same pages for the same choices. RunImport returns itself,
// so an import under way cannot be left backwards.
TResolvePage ResolveBackPage(TResolvePage page, const TResolveChoices& choices) {
  switch (page) {
    case TResolvePage::First:
    case TResolvePage::RunImport:
      return page;
    case TResolvePage::Aliases:
      return TResolvePage::First;
    case TResolvePage::Setup:
      return choices.mode == 0 ? TResolvePage::First : TResolvePage::Aliases;
    case TResolvePage::Server:
      return TResolvePage::Setup;
    case TResolvePage::Groups:
      return TResolvePage::Server;
    case TResolvePage::Users:
      return ResolveFiltersByGroup(choices) ? TResolvePage::Groups : TResolvePage::Server;
    case TResolvePage::Summary:
      return TResolvePage::Users;
    case TResolvePage::Last:
      // After an import there is no way back.
      if (choices.mode == 0) return page;
      // Modes other than 0 reach Last straight from Groups or Server, so Back returns to whichever
      // of them was shown.
      return ResolveFiltersByGroup(choices) ? TResolvePage::Groups : TResolvePage::Server;
  }
  return page;
}

bool ResolveNextEnabled(TResolvePage page, const TResolveChoices& choices, bool alias_chosen,
                        bool any_group_selected, bool any_user_selected) {
  switch (page) {
    case TResolvePage::Aliases:
      return alias_chosen;
    case TResolvePage::Groups:
      // An immediate import needs at least one group to read users from; the task modes may go on
      // with none selected.
      return any_group_selected || choices.mode != 0;
    case TResolvePage::Users:
      return any_user_selected;
    case TResolvePage::RunImport:
    case TResolvePage::Last:
      return false;
    default:
      return true;
  }
}

std::string ResolveSummaryText(int64_t count, bool groups, std::string_view kind) {
  return Format("Resolve <b>%s</b> %s into <b>%s.</b>",
                {Format("%.0n", {static_cast<double>(count)}),
                 StringPlural(groups ? "group" : "user", count), EncodeHTML(kind)});
}

std::string ResolveSummaryMemo(const TLdapUsers& users, const TLdapGroups& groups, bool import_groups) {
  std::string memo = "Import these users:\n  " + users.SelectedNames();
  if (import_groups) memo += "\n\nFrom these groups:\n  " + groups.SelectedNames();
  return memo;
}

// For example, "\\SERVER" loses both backslashes and gives "SERVER", while a lone "\" is kept and
// an empty text stays empty.
std::string ResolveTypedServer(std::string_view text) {
  while (text.size() > 1 && text.front() == '\\') text.remove_prefix(1);
  return std::string(text);
}

std::vector<std::string> ResolveAliasKinds(const TCatalogue& catalogue) {
  static constexpr const char* kFields[] = {"Users", "User Addresses", "Senders", "Recipients",
                                            "Internet Users"};
  std::vector<std::string> names;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const auto* kind = AdvCast<TGroupAliases>(catalogue.GetAliases(i));
    // Entries of the catalogue that are not group aliases are passed over.
    if (kind == nullptr) continue;
    for (const char* field : kFields) {
      if (kind->Drilldowns().Exists(field)) {
        names.push_back(kind->Name());
        // One matching field is enough; without the break a kind with both "Users" and "Senders"
        // would be listed twice.
        break;
      }
    }
  }
  return names;
}

std::string ResolveProgressText(bool groups, int32_t count, std::string_view current) {
  return Format(groups ? "Loaded %d groups; current group: %s" : "Loaded %d users; current user: %s",
                {count, current});
}

std::string ResolveLoadedText(bool groups, int32_t count) {
  return Format(groups ? "Loaded %d groups." : "Loaded %d users.", {count});
}

// Groups are matched by name, through ForceGroup, whereas MergeResolvedUsers matches by
// distinguished name.
void MergeResolvedGroups(TLdapGroups& into, const TLdapGroups& read) {
  // After this only selected entries are left, so an entry found again below is one the user had
  // chosen.
  into.RemoveUnselected();
  for (int32_t i = 0; i < read.Count(); ++i) {
    const TLdapGroup& group = *read.GetGroup(i);
    TLdapGroup& kept = *into.ForceGroup(group.Name());
    CopyResolvedEntry(kept, group);
    kept.Members().Assign(&group.Members());
  }
  into.SortedBy();
}

void MergeResolvedUsers(TLdapUsers& into, const TLdapUsers& read) {
  into.RemoveUnselected();
  for (int32_t i = 0; i < read.Count(); ++i) {
    const TLdapUser& user = *read.GetUser(i);
    TLdapUser* kept = nullptr;
    // The search covers users added earlier in this same loop, so a distinguished name read twice
    // still gives one entry, with the later values.
    for (int32_t k = 0; k < into.Count() && kept == nullptr; ++k) {
      if (into.GetUser(k)->DistinguishedName == user.DistinguishedName) kept = into.GetUser(k);
    }
    if (kept == nullptr) {
      auto fresh = MakeRef<TLdapUser>();
      kept = fresh.get();
      // release() hands the new user's reference to the list; kept still points at it for the
      // copying below.
      into.Add(fresh.release());
    }
    CopyResolvedEntry(*kept, user);
    kept->Account = user.Account;
  }
  into.SortedBy();
}
