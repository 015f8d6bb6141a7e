/*
 * Keeps a file's aliases in one owned named list and answers look-ups, sorts and merges from it.
 * Add, Delete and Clear end in Changed, which publishes through ModelContext at once or, inside an
 * update, sets a flag that the outermost EndUpdate turns into a single publication. Merging from a
 * path first fills a temporary object of the same class, then merges that.
 */
#include "model/selection/Aliases.h"

#include <exception>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/BackCompat.h"
#include "model/ModelContext.h"

namespace {

// Gives -1, 0 or 1 whatever the size of the result: 7 becomes 1 - 0 = 1, -3 becomes 0 - 1 = -1.
int32_t Sign(int c) { return (c > 0) - (c < 0); }

}  // namespace

TUpdateScope::TUpdateScope(TAliases& file) : file_(file) { file_.BeginUpdate(); }
TUpdateScope::~TUpdateScope() noexcept(false) {
  // Read before EndUpdate runs: a second exception leaving a destructor during unwinding would end
  // the program, so a publishing error is then swallowed.
  const bool unwinding = std::uncaught_exceptions() > 0;
  try {
    file_.EndUpdate();
  } catch (...) {
    if (!unwinding) throw;
  }
}

namespace {

}  // namespace

// ---- TAlias

void TAlias::Merge(const TAlias& /*other*/) {}

// ---- TAliases

TAliases::TAliases() : items_(MakeRef<TAdvNamedList>()) {}

TRef<TAliases> TAliases::CreateNamed(std::string_view name) {
  auto file = MakeRef<TAliases>();
  file->SetName(name);
  return file;
}

TRef<TAlias> TAliases::NewAlias() const {
  TRef<TAdvObject> made(ItemClass().CreateInstance());
  return TRef<TAlias>(static_cast<TAlias*>(made.release()));
}

int32_t TAliases::CompareByName(const TAlias* a, const TAlias* b) {
  return Sign(StringCompareInsensitive(a->Name(), b->Name()));
}

int32_t TAliases::CompareByDescription(const TAlias* a, const TAlias* b) {
  std::string da;
  std::string db;
  a->GetDescription(da);
  b->GetDescription(db);
  const int32_t c = Sign(StringCompareInsensitive(da, db));
  return c != 0 ? c : CompareByName(a, b);
}

// Sorting does not go through Changed, so a new order alone publishes nothing.
void TAliases::SortBy(const TCompare& compare) {
  items_->SortedBy([&](const TAdvObject* a, const TAdvObject* b) {
    return compare(static_cast<const TAlias*>(a), static_cast<const TAlias*>(b));
  });
}

TAlias* TAliases::FindByName(std::string_view name) const {
  const int32_t index = IndexByName(name);
  return index >= 0 ? GetAlias(index) : nullptr;
}

TAlias* TAliases::ForceByName(std::string_view name) {
  if (TAlias* present = FindByName(name)) return present;
  TRef<TAlias> alias = NewAlias();
  alias->SetName(name);
  return GetAlias(Add(alias.release()));
}

int32_t TAliases::Add(TAlias* alias) {
  // Adopted before the check, so a refused alias is released too.
  TRef<TAlias> owned(alias);
  if (!alias || !alias->InheritsFrom(ItemClass())) {
    Error("Add", std::string("Can only contain aliases of class ") + ItemClass().name);
  }
  const int32_t index = items_->Count();
  items_->Insert(index, owned.release());
  Changed();
  return index;
}

void TAliases::Delete(int32_t index) {
  items_->CheckIndex("Delete", index);
  items_->Remove(items_->GetObject(index));
  Changed();
}

void TAliases::Clear() {
  items_->Clear();
  Changed();
}

void TAliases::Changed() {
  if (updating_ > 0) {
    changed_while_updating_ = true;
    return;
  }
  Publish();
}

void TAliases::Publish() { ModelContext().PublishAliases(); }

void TAliases::EndUpdate() {
  // The count drops before Changed is called, or Changed would only set the flag again. With two
  // nested updates the first EndUpdate goes from 2 to 1 and does nothing, the second reaches 0 and
  // publishes. A call without an open update is ignored.
  if (updating_ > 0 && --updating_ == 0 && changed_while_updating_) {
    changed_while_updating_ = false;
    Changed();
  }
}

void TAliases::Merge(const TAliases& other) {
  TUpdateScope update(*this);
  for (int32_t i = 0; i < other.GetCount(); ++i) {
    TAlias* theirs = other.GetAlias(i);
    // The look-up sees aliases added earlier in this loop, so a name that occurs twice in `other`
    // is added once and then merged.
    if (TAlias* mine = FindByName(theirs->Name())) {
      mine->Merge(*theirs);
    } else {
      // Add takes over a reference, so AdvLink makes one for it; both files then hold the same
      // alias object, not a copy.
      Add(AdvLink(theirs));
    }
  }
}

void TAliases::MergeFromFile(const std::string& path) {
  // ClassType makes the temporary of the descendant's own class, so its loading rules apply. A
  // load that raises leaves this file's aliases untouched, as Merge has not begun.
  TRef<TAdvObject> made(ClassType().CreateInstance());
  auto* temporary = static_cast<TAliases*>(made.get());
  temporary->LoadFromFile(path);
  Merge(*temporary);
}

void TAliases::MergeFromCSV(const std::string& path) {
  TRef<TAdvObject> made(ClassType().CreateInstance());
  auto* temporary = static_cast<TAliases*>(made.get());
  temporary->ImportCSV(path);
  Merge(*temporary);
}

void TAliases::ExportCSV(const std::string& /*path*/) {}

void TAliases::ImportCSV(const std::string& /*path*/) { Clear(); }

void TAliases::LoadFromFile(const std::string& path) {
  NamedAfter(path, [&] { LoadFromFileWith(path, &TAdvXMLReader::ClassInfo()); });
}

void TAliases::SaveToFile(const std::string& path, uint32_t mode) {
  NamedAfter(path, [&] { SaveToFileWith(path, &TAdvXMLWriter::ClassInfo(), mode); });
}

// The name is set only after the work, because a load overwrites name_ with the stored Name.
void TAliases::NamedAfter(const std::string& path, const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    name_ = path;
    throw;
  }
  name_ = path;
}

void TAliases::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // Name stays first: Load recognises a tagged file of the current form by its first value being
  // text.
  filer.Field("Name").DefineString(name_);
  filer.Field("Description").DefineString(description_);
  filer.Field("Unknown").DefineString(unknown_);
  filer.Field("Items").DefineObject(items_);
}

void TAliases::Load(TAdvFiler& filer) {
  filer.DefineBegin();
  if (IsA<TAdvReader>(&filer) && !IsA<TAdvXMLReader>(&filer)) {
    const TAdvFilerType first = filer.Peek();
    if (first != TAdvFilerType::String && first != TAdvFilerType::ShortString) {
      throw EBackCompat(this, "Load",
                        Format("Unable to load file for %s. Invalid format or file should be "
                               "upgraded",
                               {GetClassName()}));
    }
  }
  Define(filer);
  filer.DefineEnd();
  if (!items_) items_ = MakeRef<TAdvNamedList>();  // a stored nil
  // GetAlias casts without a test, so a missing item or one of another class must be refused here.
  CheckItems();
}

void TAliases::CheckItems() const {
  for (int32_t i = 0; i < items_->Count(); ++i) {
    const TAdvObject* item = items_->GetObject(i);
    if (!item || !item->InheritsFrom(ItemClass())) {
      Error("Load", Format("Item %d is not an alias of class %s", {i, ItemClass().name}));
    }
  }
}

void TAliases::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TAliases>(source);
  if (!other) throw EAdvAssign(this, source);
  name_ = other->name_;
  description_ = other->description_;
  unknown_ = other->unknown_;
  items_->Assign(other->items_.get());
}

// ---- TAliasAccess

void TAliasAccess::Open() { Reset(); }

void TAliasAccess::Close() { Reset(); }

void TAliasAccess::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TAliasAccess>(source);
  if (!other) throw EAdvAssign(this, source);
  // Shares the file by reference; neither Open nor Reset is called here.
  file_ = other->file_;
}
