/*
 * Maps logins, addresses and other values to alias names, optionally through a chain of groups.
 * Build follows the group's Relation into the catalogue and opens one further accessor per link,
 * each holding the next. Map then runs from the far end of the chain back, every accessor naming
 * the result of the one behind it. The catalogue and the Chained flag must be set before the
 * accessor is built, since Build reads both.
 */
#include "model/selection/GroupAliases.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "model/selection/Catalogues.h"

// ---- TGroupAliases

TGroupAliases::TGroupAliases() : drilldowns_(MakeRef<TStringSet>()) {}

void TGroupAliases::SuggestName(std::string_view text, std::string& name) {
  std::string_view part = text;
  // The backslash wins over the "@": "OFFICE\guest" gives "Guest", and "sales@office" gives
  // "Sales". A text that ends in a backslash gives an empty name, which is why the first character
  // is tested before it is upper-cased.
  if (const auto slash = text.rfind('\\'); slash != std::string_view::npos) {
    part = text.substr(slash + 1);
  } else if (const auto at = text.find('@'); at != std::string_view::npos) {
    part = text.substr(0, at);
  }
  name.assign(part);
  if (!name.empty()) name[0] = AsciiUpper(name[0]);
}

void TGroupAliases::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Drilldowns").DefineObject(drilldowns_);
  if (!drilldowns_) drilldowns_ = MakeRef<TStringSet>();  // a stored nil
  // Files written before the flag existed end here.
  if (IsA<TAdvReader>(&filer) && filer.Peek() != TAdvFilerType::Boolean) return;
  filer.Field("UnionOriginal").DefineBoolean(union_original_);
}

void TGroupAliases::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TGroupAliases>(source);
  if (!other) throw EAdvAssign(this, source);
  drilldowns_->Assign(other->drilldowns_.get());
  union_original_ = other->union_original_;
}

// ---- TGroupAccess

TGroupAccess::TGroupAccess() = default;
TGroupAccess::~TGroupAccess() = default;

void TGroupAccess::SetCatalogue(TCatalogue* catalogue) {
  catalogue_ = TRef<TCatalogue>::Linked(catalogue);
}

bool TGroupAccess::GetUnionOriginal() const {
  const auto* group = AdvCast<const TGroupAliases>(File());
  return group && group->UnionOriginal();
}

bool TGroupAccess::IsOpen() const { return catalogue_ && File(); }

void TGroupAccess::Close() {
  // Moved out first, so that relation_ is already empty if closing the chain raises.
  TRef<TGroupAccess> relation = std::move(relation_);
  try {
    if (relation) relation->Close();
  } catch (...) {
    // Closing the chain must not keep this accessor open.
  }
  inherited::Close();
}

void TGroupAccess::Build(TAliases& file) {
  inherited::Build(file);
  if (!chained_) return;
  const auto* strings = AdvCast<const TStringAliases>(&file);
  TStringAliases* group = nullptr;
  if (catalogue_ && strings && !strings->Relation().empty()) {
    group = AdvCast<TStringAliases>(catalogue_->FindGroup(strings->Relation()));
  }
  std::vector<std::string> passed = passed_;
  passed.push_back(file.Name());
  const auto seen = [&](const std::string& name) {
    return std::any_of(passed.begin(), passed.end(),
                       [&](const std::string& p) { return AsciiEqualsIgnoreCase(p, name); });
  };
  // The passed names include this file's own. If A relates to B and B to A, the accessor for A
  // passes on {A}, the one for B finds A in {A, B} and ends the chain there. The size test lets
  // the 64th accessor open no other.
  if (!group || seen(group->Name()) || passed.size() >= kMaxChain) {
    relation_.reset();
    return;
  }
  auto relation = MakeRef<TGroupAccess>();
  relation->passed_ = std::move(passed);
  relation->SetCatalogue(catalogue_.get());
  relation->SetChained(true);
  relation->SetFile(group);
  relation->Open();
  // Stored last, so an error while opening leaves the former relation in place.
  relation_ = std::move(relation);
}

void TGroupAccess::Map(std::string_view text, bool use_unknown, std::string& name) {
  if (relation_ && relation_->IsOpen()) {
    // The intermediate name has a buffer of its own, so the second step never reads the string it
    // is writing.
    relation_->Map(text, use_unknown, relation_name_);
    inherited::Map(relation_name_, use_unknown, name);
    return;
  }
  inherited::Map(text, use_unknown, name);
}

void TGroupAccess::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TGroupAccess>(source);
  if (!other) throw EAdvAssign(this, source);
  // The passed names go along so that a copy rebuilt later still recognises the groups before it.
  passed_ = other->passed_;
  catalogue_ = other->catalogue_;
  chained_ = other->chained_;
  relation_.reset(AdvClone(other->relation_.get()));
}
