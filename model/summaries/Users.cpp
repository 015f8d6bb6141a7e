#include "model/summaries/Users.h"

std::string MailtoText(const std::string& name) {
  if (name.find('@') == std::string::npos) return {};
  return "mailto:" + name;
}

std::string TUser::GetFullText() const { return MailtoText(Name()); }

TRef<TFilter> TUsers::Filter(const TSummary& item) { return NameFilterOf<TUserFilter>(item); }

TRef<TFilter> TUsers::Filter(const TAdvList& items) { return NamesFilterOf<TUsersFilter>(items); }
