/*
 * Gives users named like mail addresses a link as full text, and makes user filters from the names
 * of items.
 */
#include "model/summaries/Users.h"

std::string MailtoText(std::string_view name) {
  if (name.find('@') == std::string_view::npos) return {};
  return "mailto:" + std::string(name);
}

std::string TUser::GetFullText() const { return MailtoText(Name()); }

TRef<TFilter> TUsers::Filter(const TSummary& item) { return NameFilterOf<TUserFilter>(item); }

TRef<TFilter> TUsers::Filter(const TAdvList& items) { return NamesFilterOf<TUsersFilter>(items); }
