#pragma once

// The page flow and the texts of the Import Windows Users wizard, without
// Qt: which page Next and Back lead to and which reading starts on the way,
// when Next is enabled, the texts of the summary and the readers' progress,
// the server the user typed, the alias kinds offered, and the merging of a
// reading into lists whose selection must survive it.
//
// Modes: 0 imports at once (from the aliases dock); 1 defines and 2 edits a
// users import of a batch task, which reads no users.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TCatalogue;
class TLdapGroups;
class TLdapUsers;

enum class TResolvePage : uint8_t { First, Aliases, Setup, Server, Groups, Users, Summary, RunImport, Last };

struct TResolveChoices {
  int32_t mode = 0;
  bool import_groups = false;
  bool filter_groups = false;
};

// The page Next leads to, and the reading that starts there.
struct TResolveStep {
  TResolvePage page = TResolvePage::First;
  bool read_groups = false;
  bool read_users = false;
};

TResolveStep ResolveNextStep(TResolvePage page, const TResolveChoices& choices);
// The page Back leads to; the page itself when there is none.
TResolvePage ResolveBackPage(TResolvePage page, const TResolveChoices& choices);
// Next is enabled on the page.
bool ResolveNextEnabled(TResolvePage page, const TResolveChoices& choices, bool alias_chosen,
                        bool any_group_selected, bool any_user_selected);

// "Resolve <b>1,234</b> users into <b>Kind.</b>": the count with thousand
// separators, "group" or "user" in the singular or plural, the kind's name
// HTML-escaped.
std::string ResolveSummaryText(int64_t count, bool groups, std::string_view kind);
// The summary page's memo: the selected users, then (groups) the selected
// groups, each list on its own line after two blanks.
std::string ResolveSummaryMemo(const TLdapUsers& users, const TLdapGroups& groups, bool import_groups);

// The typed server without its leading backslashes, while more than one
// character is left.
std::string ResolveTypedServer(std::string_view text);

// The names of the catalogue's kinds that apply to one of the fields
// "Users", "User Addresses", "Senders", "Recipients" or "Internet Users",
// in catalogue order.
std::vector<std::string> ResolveAliasKinds(const TCatalogue& catalogue);

// The readers' progress: "Loaded %d groups; current group: %s" and the
// end's "Loaded %d groups." (users alike).
std::string ResolveProgressText(bool groups, int32_t count, std::string_view current);
std::string ResolveLoadedText(bool groups, int32_t count);

// A reading handed over by the worker joined to the wizard's lists: the
// entries not selected are dropped, a selected one read again takes the
// read values and keeps its selection, the new ones come unselected; sorted
// by name.
void MergeResolvedGroups(TLdapGroups& into, const TLdapGroups& read);
void MergeResolvedUsers(TLdapUsers& into, const TLdapUsers& read);
