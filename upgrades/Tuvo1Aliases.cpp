/*
 * Loads the older alias, profile and catalogue files and converts them to the current model.
 * LoadFromFile opens the XML with the translated class names, skips past the root's class and lets
 * Load read the items and then the list's own fields. AssignTo then rebuilds a current list, with
 * each old item filling a new alias through its virtual Fill. Subclasses extend DefineTail and
 * AssignTo by calling the inherited version first, which fixes the field order as Name, Unknown,
 * Relation, Drilldowns.
 */
#include "upgrades/Tuvo1Aliases.h"

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvFormats.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "model/selection/StringAliases.h"
#include "model/selection/StringSets.h"
#include "upgrades/ItemsFirstLists.h"
#include "upgrades/TranslatedFiles.h"

namespace {

const TClassTranslations& Tuvo1ReadNames() {
  // The pairs hold string views, which stay valid because they point at literals. Classes without
  // an entry, such as the TStringSet of the drilldowns, get no translation.
  static const TClassTranslations names = {{"TProfile", "TTuvo1Profile"},
                                           {"TProfiles", "TTuvo1Profiles"},
                                           {"TAlias", "TTuvo1Alias"},
                                           {"TAliases", "TTuvo1Aliases"},
                                           {"TStringAlias", "TTuvo1StringAlias"},
                                           {"TStringAliases", "TTuvo1StringAliases"},
                                           {"TGroupAlias", "TTuvo1GroupAlias"},
                                           {"TGroupAliases", "TTuvo1GroupAliases"}};
  return names;
}

TRef<TAdvStrings> MakeTuvo1List(bool sorted) {
  auto list = MakeRef<TAdvStrings>();
  list->SetSeparator(", ");
  if (sorted) list->SetSorted(true);
  return list;
}

// A value that starts the list's own fields rather than another item.
bool IsTuvo1FieldStart(TAdvFilerType type) {
  // End counts as well, so the item loop also stops in a list that has neither items nor fields.
  return type == TAdvFilerType::String || type == TAdvFilerType::ShortString ||
         type == TAdvFilerType::End;
}

}  // namespace

void TTuvo1Alias::Fill(TAlias& target) const { target.SetName(Name()); }

TTuvo1StringAlias::TTuvo1StringAlias() : strings_(MakeTuvo1List(false)) {}

void TTuvo1StringAlias::Fill(TAlias& target) const {
  inherited::Fill(target);
  auto* alias = AdvCast<TStringAlias>(&target);
  if (!alias) return;
  // Patterns are added without clearing the target first, so it should be a new alias, as AssignTo
  // passes.
  for (int32_t i = 0; i < strings_->Count(); ++i) alias->AddPattern(strings_->GetString(i));
}

void TTuvo1StringAlias::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Strings").DefineObject(strings_);
  // Reading may leave the reference null, while Strings() and Fill dereference it; an empty list
  // takes its place.
  if (!strings_) strings_ = MakeTuvo1List(false);
}

TTuvo1Profile::TTuvo1Profile() : includes_(MakeTuvo1List(true)), excludes_(MakeTuvo1List(true)) {}

void TTuvo1Profile::Fill(TAlias& target) const {
  inherited::Fill(target);
  auto* profile = AdvCast<TProfile>(&target);
  // An alias of another kind keeps just the name set above.
  if (!profile) return;
  profile->SetDetails(details_);
  profile->SetEnabled(enabled_);
  profile->Includes().Assign(includes_.get());
  profile->Excludes().Assign(excludes_.get());
}

void TTuvo1Profile::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Includes").DefineObject(includes_);
  filer.Field("Excludes").DefineObject(excludes_);
  // Both lists must exist after reading, because Includes(), Excludes() and Fill dereference them.
  if (!includes_) includes_ = MakeTuvo1List(true);
  if (!excludes_) excludes_ = MakeTuvo1List(true);
  filer.Field("Details").DefineString(details_);
  filer.Field("Enabled").DefineBoolean(enabled_);
}

void TTuvo1Aliases::Load(TAdvFiler& filer) {
  Clear();
  filer.DefineBegin();
  ReadItemsFirst(
      filer, [](TAdvFilerType type) { return !IsTuvo1FieldStart(type); },
      [&](TAdvFiler& items) {
        TAdvObject* item = nullptr;
        // ItemClass is virtual, so a TTuvo1Profiles list asks for TTuvo1Profile items here.
        items.Field("Object").DefineObject(item, ItemClass());
        if (!item) Error("Load", "An alias list holds an empty item");
        Add(item);
      });
  if (IsA<TAdvReader>(&filer)) {
    // After the items a reader has to stand at the "Name" string. A list that ends right after its
    // items stops the loop too, but raises here as an older form.
    const TAdvFilerType next = filer.Peek();
    if (next != TAdvFilerType::String && next != TAdvFilerType::ShortString) {
      Error("Load", Format("Unable to load file for %s. Invalid format or file should be upgraded",
                           {GetClassName()}));
    }
  }
  DefineTail(filer);
  filer.DefineEnd();
}

void TTuvo1Aliases::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  // Mirrors Load: items first, then the same DefineTail, so both directions share one field order.
  WriteItemsFirst(filer, Count(), [this](TAdvFiler& items, int32_t i) { DefineItem(items, i); });
  DefineTail(filer);
  filer.DefineEnd();
}

void TTuvo1Aliases::DefineTail(TAdvFiler& filer) {
  filer.Field("Name").DefineString(name_);
  filer.Field("Unknown").DefineString(unknown_);
}

void TTuvo1Aliases::LoadFromFile(const std::string& path) {
  try {
    TTranslatedXMLFile file(path, Tuvo1ReadNames());
    // The returned class name is not needed, but the call has to be made: it moves the reader past
    // the class to the Begin that Load expects.
    file.ReadRootClass("Aliases");
    Load(file.Reader());
  } catch (...) {
    // Load may already have put the stored "Name" into name_, so the path is set after it on both
    // ways out.
    name_ = path;
    throw;
  }
  name_ = path;
}

void TTuvo1Aliases::SaveToFile(const std::string& /*path*/, uint32_t /*mode*/) { Error("", ""); }

void TTuvo1Aliases::AssignTo(TAliases& target) const {
  target.Clear();
  target.SetName(name_);
  // The older form stores no description, so one left in the target is emptied.
  target.SetDescription("");
  target.SetUnknown(unknown_);
  for (int32_t i = 0; i < Count(); ++i) {
    TRef<TAlias> alias = target.NewAlias();
    // Filled before it is added, so the target list receives a finished alias. release() then
    // gives up the local reference in favour of the list.
    GetAlias(i)->Fill(*alias);
    target.Add(alias.release());
  }
}

void TTuvo1StringAliases::DefineTail(TAdvFiler& filer) {
  inherited::DefineTail(filer);
  filer.Field("Relation").DefineString(relation_);
}

void TTuvo1StringAliases::AssignTo(TAliases& target) const {
  inherited::AssignTo(target);
  // A target that is no string-alias list has no relation to set and gets the common fields alone.
  if (auto* strings = AdvCast<TStringAliases>(&target)) strings->SetRelation(relation_);
}

TTuvo1GroupAliases::TTuvo1GroupAliases() : drilldowns_(MakeRef<TStringSet>()) {}

void TTuvo1GroupAliases::DefineTail(TAdvFiler& filer) {
  inherited::DefineTail(filer);
  filer.Field("Drilldowns").DefineObject(drilldowns_);
  // Drilldowns() and AssignTo dereference the set, so a null one after reading becomes an empty
  // set.
  if (!drilldowns_) drilldowns_ = MakeRef<TStringSet>();
}

void TTuvo1GroupAliases::AssignTo(TAliases& target) const {
  inherited::AssignTo(target);
  if (auto* group = AdvCast<TGroupAliases>(&target)) group->Drilldowns().Assign(drilldowns_.get());
}

// A default that holds until DefineTail reads the file's own "Unknown" over it.
TTuvo1Profiles::TTuvo1Profiles() { SetUnknown("Miscellaneous"); }

void TTuvo1Catalogue::LoadFromFile(const std::string& path) {
  TTranslatedXMLFile file(path, Tuvo1ReadNames());
  file.ReadRootClass("Catalogue");
  Load(file.Reader());
  // The root's class is not compared: a file of another kind reads as a
  // list too, and one with an empty item is no catalogue of this form.
  if (HasEmptyPlace(*this)) Error("LoadFromFile", "A catalogue holds an empty item");
}

void TTuvo1Catalogue::SaveToFile(const std::string& /*path*/, uint32_t /*mode*/) { Error("", ""); }

void TTuvo1Catalogue::AssignTo(TCatalogue& target) const {
  target.Clear();
  for (int32_t i = 0; i < Count(); ++i) {
    // Filled aside and copied in, so that loading publishes nothing.
    auto scratch = MakeRef<TGroupAliases>();
    scratch->BeginUpdate();
    // The virtual call copies as much as the stored list has: a plain list brings names and
    // aliases, a group list also its relation and drilldowns. The target is a group list in each
    // case.
    GetAliases(i)->AssignTo(*scratch);
    auto group = MakeRef<TGroupAliases>();
    // The open update belongs to the scratch list, which is dropped at the end of this turn; the
    // added group is a separate object.
    group->Assign(scratch.get());
    target.Add(group.release());
  }
}
