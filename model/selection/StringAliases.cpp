/*
 * Keeps lists of patterns under alias names and maps texts to those names. A file of aliases
 * edits, merges, imports and stores the patterns; its combined list is derived from them, and
 * CollectPatterns has to refill it after a change before it can be searched. Mapping works on a
 * separate mask set: Open builds it from the bound file, Map then answers from it, and an edited
 * file gives new answers once the set is built again.
 */
#include "model/selection/StringAliases.h"

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/CSVs.h"

// ---- TStringAlias

TStringAlias::TStringAlias() : patterns_(MakeRef<TAdvStrings>()) {
  // Merge and ImportCSV call AddPattern without a check of their own and rely on this setting to
  // drop repeats.
  patterns_->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  patterns_->SetSeparator(", ");
}

void TStringAlias::InsertPattern(int32_t index, std::string_view text) {
  if (patterns_->IndexOf(text) < 0) patterns_->Insert(index, text);
}

void TStringAlias::DeletePattern(int32_t index) {
  // The text is copied before the deletion because GetString returns a reference into the list
  // that is being changed.
  patterns_->CheckIndex("DeletePattern", index);
  // Patterns are unique ignoring case, so the first equal one is this one.
  patterns_->Delete(std::string(patterns_->GetString(index)));
}

void TStringAlias::RemovePattern(std::string_view text) {
  if (patterns_->IndexOf(text) >= 0) patterns_->Delete(text);
}

void TStringAlias::Merge(const TAlias& other) {
  const auto* theirs = AdvCast<const TStringAlias>(&other);
  if (!theirs) return;
  for (int32_t i = 0; i < theirs->GetPatternCount(); ++i) {
    const std::string& pattern = theirs->GetPattern(i);
    // The alias name already maps to itself, so listing it as a pattern would add nothing: merging
    // the patterns NY and East into East adds NY alone.
    if (!AsciiEqualsIgnoreCase(pattern, Name())) AddPattern(pattern);
  }
}

void TStringAlias::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Strings").DefineObject(patterns_);
  if (!patterns_) {  // a stored nil
    // Other methods use patterns_ without a null check, so an empty list with the constructor's
    // settings takes the place of nil.
    patterns_ = MakeRef<TAdvStrings>();
    patterns_->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
    patterns_->SetSeparator(", ");
  }
}

void TStringAlias::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TStringAlias>(source);
  if (!other) throw EAdvAssign(this, source);
  patterns_->Assign(other->patterns_.get());
}

// ---- TStringAliases

TStringAliases::TStringAliases() : combined_(MakeRef<TAdvStrings>()) {}

int32_t TStringAliases::CompareByPatternCount(const TAlias* a, const TAlias* b) {
  const auto count = [](const TAlias* alias) {
    const auto* strings = AdvCast<const TStringAlias>(alias);
    return strings ? strings->GetPatternCount() : 0;
  };
  const int32_t c = CompareValues(count(a), count(b));
  return c != 0 ? c : CompareByName(a, b);
}

bool TStringAliases::AssignValue(std::string_view value, std::string_view alias_name) {
  // Refilled first, so that a value assigned a moment ago counts.
  CollectPatterns();
  // A value that some alias already lists stays there, even when alias_name names a different one.
  if (combined_->IndexOf(value) >= 0) return false;
  const int32_t named = IndexByName(value);
  if (named >= 0) {
    TAlias* alias = GetAlias(named);
    TAlias* target = FindByName(alias_name);
    if (target && target != alias) {
      // Merge reads the patterns of the alias that Delete then removes, so the order cannot be
      // swapped.
      target->Merge(*alias);
      Delete(named);
    } else {
      alias->SetName(alias_name);
    }
    return true;
  }
  auto* target = static_cast<TStringAlias*>(ForceByName(alias_name));
  int32_t index;
  if (target->FindPattern(value, index)) return false;
  // The combined list is not updated here; the next call refills it before searching.
  target->InsertPattern(index, value);
  return true;
}

int32_t TStringAliases::GetTotalPatterns() const {
  int32_t total = 0;
  // A text listed by two aliases counts twice.
  for (int32_t i = 0; i < GetCount(); ++i) total += GetStringAlias(i)->GetPatternCount();
  return total;
}

bool TStringAliases::IsRelation(const TAliases& file) const {
  return AsciiEqualsIgnoreCase(file.Name(), relation_);
}

bool TStringAliases::IsAssigned(std::string_view text) const {
  return IsAssignedElsewhere(text, nullptr);
}

bool TStringAliases::IsAssignedElsewhere(std::string_view text, const TAlias* alias) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    const TStringAlias* candidate = GetStringAlias(i);
    if (candidate == alias) continue;
    if (AsciiEqualsIgnoreCase(candidate->Name(), text) || candidate->IndexOfPattern(text) >= 0) {
      return true;
    }
  }
  return false;
}

void TStringAliases::CollectPatterns() {
  combined_->Clear();
  for (int32_t i = 0; i < GetCount(); ++i) {
    const TStringAlias* alias = GetStringAlias(i);
    for (int32_t j = 0; j < alias->GetPatternCount(); ++j) combined_->Add(alias->GetPattern(j));
  }
}

void TStringAliases::Merge(const TAliases& other) {
  TUpdateScope update(*this);
  for (int32_t i = 0; i < other.GetCount(); ++i) {
    const TAlias* theirs = other.GetAlias(i);
    auto* mine = static_cast<TStringAlias*>(ForceByName(theirs->Name()));
    const auto* patterns = AdvCast<const TStringAlias>(theirs);
    if (!patterns) continue;
    for (int32_t j = 0; j < patterns->GetPatternCount(); ++j) {
      const std::string& pattern = patterns->GetPattern(j);
      // The test sees patterns added earlier in this same merge. With East listing NY here,
      // another file's West listing NY and LA creates West with LA alone.
      if (!IsAssigned(pattern)) mine->AddPattern(pattern);
    }
  }
}

void TStringAliases::ExportCSV(const std::string& path) {
  WriteCSVFile(path, [this](TCSV& csv) {
    for (int32_t i = 0; i < GetCount(); ++i) {
      const TStringAlias* alias = GetStringAlias(i);
      csv.WriteRecord(alias->Name(), alias->Patterns());
    }
  });
}

void TStringAliases::ImportCSV(const std::string& path) {
  TUpdateScope update(*this);
  Clear();
  ReadCSVFile(path, [this](TCSV& csv) {
    auto fields = MakeRef<TAdvStrings>();
    while (csv.More()) {
      fields->Clear();
      csv.ReadList(*fields);
      if (fields->Count() == 0) continue;
      TRef<TAlias> made = NewAlias();
      auto* read = static_cast<TStringAlias*>(made.get());
      read->SetName(fields->GetString(0));
      for (int32_t i = 1; i < fields->Count(); ++i) read->AddPattern(fields->GetString(i));
      // The line is read into a separate alias first, so that a repeated name can be merged:
      // East,NY followed by East,LA leaves one East with both patterns.
      if (TAlias* present = FindByName(read->Name())) {
        present->Merge(*read);
      } else {
        Add(made.release());
      }
    }
  });
}

void TStringAliases::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Relation").DefineString(relation_);
  filer.Field("Wildcards").DefineBoolean(wildcards_);
}

void TStringAliases::Load(TAdvFiler& filer) {
  inherited::Load(filer);
  // The combined list is not among the stored fields, so it is rebuilt once the aliases are
  // loaded.
  CollectPatterns();
}

void TStringAliases::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TStringAliases>(source);
  if (!other) throw EAdvAssign(this, source);
  relation_ = other->relation_;
  // Copied too: a copy that took every exact value for a mask would map wrongly.
  wildcards_ = other->wildcards_;
  CollectPatterns();
}

// ---- TStringAccess

TStringAccess::TStringAccess() : masks_(MakeRef<TStringMasks>()) {}

void TStringAccess::Open() {
  inherited::Open();
  if (File()) Build(*File());
}

void TStringAccess::Reset() { masks_->Clear(); }

void TStringAccess::Build(TAliases& file) {
  const auto* strings = AdvCast<const TStringAliases>(&file);
  const bool wildcards = strings && strings->Wildcards();
  for (int32_t i = 0; i < file.GetCount(); ++i) {
    const TAlias* alias = file.GetAlias(i);
    // Passing false keeps a name such as A* an exact text. A later entry for the same text
    // replaces this one: if alias X comes first and alias A then lists X, X maps to A.
    masks_->AddMask(alias->Name(), alias->Name(), false);
    const auto* patterns = AdvCast<const TStringAlias>(alias);
    if (!patterns) continue;
    for (int32_t j = 0; j < patterns->GetPatternCount(); ++j) {
      masks_->AddMask(alias->Name(), patterns->GetPattern(j), wildcards);
    }
  }
}

void TStringAccess::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TStringAccess>(source);
  if (!other) throw EAdvAssign(this, source);
  masks_->Assign(other->masks_.get());
}

void TStringAccess::Map(std::string_view text, bool use_unknown, std::string& name) {
  // On a miss Lookup has already put the text itself into name. The Unknown name is set only here
  // and is not remembered by the masks, so the same text can be mapped with and without it.
  if (masks_->Lookup(text, name)) return;
  if (use_unknown && File() && !File()->Unknown().empty()) name = File()->Unknown();
}
