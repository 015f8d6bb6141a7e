#pragma once

// The users dimension: hits counted by the user ("_Sources", the hit's
// SourceIndex), each user with the browsing time of its hit times; its view
// and its filter pair over the hit's Source.

#include <string>
#include <string_view>

#include "model/summaries/DictionaryDimension.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/HitTimes.h"
#include "model/summaries/TimeViews.h"

class TUser : public TSpannedTime {
  ADV_CLASS(TUser, TSpannedTime)

  TUser() = default;

  // "mailto:" and the name when the name holds "@"; empty otherwise.
  std::string GetFullText() const override;
};

// "mailto:" and `name` when it holds "@"; empty otherwise.
std::string MailtoText(std::string_view name);

using TUsersBase = TDictionaryDimension<TSpannedTimes, &TStorage::Sources, &THit::SourceIndex>;

class TUsers : public TUsersBase {
  DIMENSION_CLASS(TUsers, TUsersBase)

  TUsers() = default;

  static const TAdvClassInfo& ItemClass() { return TUser::ClassInfo(); }

  // A TUserFilter of the item's name; a TUsersFilter of every item's name.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TUsers() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

class TUserView : public TTimeView {
  ADV_CLASS(TUserView, TTimeView)

  TUserView() = default;

 protected:
  ~TUserView() override = default;
};

namespace indexed_keys {
// The text users are keyed on.
inline std::string_view Source(THit& hit) { return hit.GetSource(); }
}  // namespace indexed_keys

// Hits of one user (the hit's Source), and of any user of a set.
TEXT_FILTER_PAIR(TUserFilter, TUsersFilter, indexed_keys::Source)
