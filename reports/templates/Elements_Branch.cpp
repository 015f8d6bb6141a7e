// The branch element: the children of a report element and their order.

#include "reports/templates/Elements.h"

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/Selections.h"
#include "reports/templates/Displays.h"

TBranchElement::TBranchElement()
    : children_(MakeRef<TElements>()), overview_(MakeRef<TOverviewDisplay>()) {}

TBranchElement::~TBranchElement() {
  // Children may outlive the branch through other references.
  for (int32_t i = 0; i < children_->Count(); ++i) {
    // A child may have been given another parent since, and that link must stay; one still
    // pointing here would dangle.
    if (TElement* child = children_->GetElement(i); child && child->Parent() == this) {
      child->SetParent(nullptr);
    }
  }
}

// The own selection is a precondition: without it neither the overview nor the children are looked
// at. Disabled children do not count, even when they have a selection.
bool TBranchElement::HasSelection() const {
  if (!TElement::HasSelection()) return false;
  if (overview_->Summaries().Count() > 0) return true;
  for (int32_t i = 0; i < GetCount(); ++i) {
    const TElement* child = GetElement(i);
    if (child->Enabled() && child->HasSelection()) return true;
  }
  return false;
}

// Leaves add 0, so a branch with two display elements and one empty branch below it gives 1 + 0 +
// 0 + 1 = 2.
int32_t TBranchElement::CountElements() const {
  int32_t count = 1;
  for (int32_t i = 0; i < GetCount(); ++i) count += GetElement(i)->CountElements();
  return count;
}

void TBranchElement::ReParent() {
  for (int32_t i = 0; i < children_->Count(); ++i) {
    if (TElement* child = children_->GetElement(i)) child->SetParent(this);
  }
}

int32_t TBranchElement::Add(TElement* element) {
  const int32_t index = children_->Add(element);
  element->SetParent(this);
  return index;
}

void TBranchElement::Insert(int32_t index, TElement* element) {
  children_->Insert(index, element);
  element->SetParent(this);
}

void TBranchElement::Delete(int32_t index) {
  // Checked before the next line dereferences the child at this index.
  children_->CheckIndex("Delete", index);
  // Unlinked while the list still holds the child, as DeleteAt may drop the last reference to it.
  children_->GetElement(index)->SetParent(nullptr);
  children_->DeleteAt(index);
}

void TBranchElement::Remove(TElement* element) {
  const int32_t index = IndexOf(element);
  if (index < 0) Error("Remove", "Object not found in list.");
  Delete(index);
}

// An element that is not a direct child gives index -1, which Move rejects.
void TBranchElement::MoveElement(TElement* element, TElement* target) {
  Move(IndexOf(element), IndexOf(target));
}

void TBranchElement::Move(int32_t from, int32_t to) {
  if (from == to || !ValidIndex(from) || !ValidIndex(to)) {
    Error("Move", Format("Cannot move item %d to %d", {from, to}));
  }
  TElement* element = GetElement(from);
  element->Link();  // the list holds it twice until the old place goes
  // The copy goes in first, so the old place shifts by one only when the target lies before it.
  // With A B C D, moving 1 to 3 inserts B at 4 and deletes 1, giving A C D B; moving 3 to 1
  // inserts D at 1 and deletes 4, giving A D B C. Parent stays as it is, since DeleteAt does not
  // touch it.
  if (from < to) {
    children_->Insert(to + 1, element);
    children_->DeleteAt(from);
  } else {
    children_->Insert(to, element);
    children_->DeleteAt(from + 1);
  }
}

int32_t TBranchElement::IndexOf(const TElement* element) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (GetElement(i) == element) return i;
  }
  return -1;
}

int32_t TBranchElement::IndexOfName(std::string_view name) const {
  return children_->IndexOfName(name);
}

TElement* TBranchElement::FindChild(std::string_view summaries, std::string_view aliases,
                                    const TAdvClassInfo& element_class) const {
  const int32_t index = IndexOfChild(summaries, aliases, element_class);
  return index >= 0 ? GetElement(index) : nullptr;
}

int32_t TBranchElement::IndexOfChild(std::string_view summaries, std::string_view aliases,
                                     const TAdvClassInfo& element_class) const {
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    const TElement* child = GetElement(i);
    // Class descriptors are compared by address, so a child of a derived class does not match.
    if (&child->ClassType() == &element_class &&
        StringCompareInsensitive(child->Summaries(), summaries) == 0 &&
        StringCompareInsensitive(child->Aliases(), aliases) == 0) {
      return i;
    }
  }
  return -1;
}

TElement* TBranchElement::ForceChild(std::string_view summaries, std::string_view aliases,
                                     const TAdvClassInfo& element_class) {
  if (TElement* found = FindChild(summaries, aliases, element_class)) return found;
  // Guards the static_cast below, which does not check the class itself.
  if (!element_class.InheritsFrom(TElement::ClassInfo())) {
    Error("ForceChild", std::string("Not an element class: ") + element_class.name);
  }
  // The reference owns the new element until Insert takes it over, so an exception while it is
  // being set up frees it.
  TRef<TElement> element(static_cast<TElement*>(element_class.CreateInstance()));
  element->SetSummaries(summaries);
  element->SetAliases(aliases);
  element->SetEnabled(false);
  element->Selection().SelectTop(element->Selection().Keep());
  int32_t index = GetCount();
  // Only Summaries counts for the place, not the aliases or the class. For Users, Sites, Users,
  // Dates a new Users child goes to index 3, before Dates.
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    if (StringCompareInsensitive(GetElement(i)->Summaries(), summaries) == 0) {
      index = i + 1;
      break;
    }
  }
  // Kept aside because release() empties the reference before the pointer is returned.
  TElement* made = element.get();
  Insert(index, element.release());
  return made;
}

void TBranchElement::Sort(const TCompare& compare) {
  children_->SortedBy([&](const TAdvObject* a, const TAdvObject* b) {
    return compare(static_cast<const TElement*>(a), static_cast<const TElement*>(b));
  });
}

void TBranchElement::Clear() {
  inherited::Clear();
  children_->Clear();
  collapsed_ = false;
  overview_->Primaries = true;
  overview_->Overalls = true;
  overview_->Summaries().Clear();
}

// Direct children only; branches deeper down are not counted.
int32_t TBranchElement::CountBranches() const {
  int32_t count = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (IsA<TBranchElement>(GetElement(i))) ++count;
  }
  return count;
}

void TBranchElement::DeleteDisabled() {
  // Backwards, so that a deletion shifts only children already visited.
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    if (!GetElement(i)->Enabled()) Delete(i);
  }
}

void TBranchElement::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TBranchElement*>(source);
  children_->Clear();
  // Add takes over the reference of each clone and sets its Parent to this branch, so the source
  // keeps its own children.
  for (int32_t i = 0; i < other->GetCount(); ++i) Add(AdvClone(other->GetElement(i)));
  overview_->Assign(other->overview_.get());
  collapsed_ = other->collapsed_;
}

// Reading here does not set the Parent of the children; Load does that afterwards.
void TBranchElement::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Children").DefineObject(children_);
  if (!children_) children_ = MakeRef<TElements>();  // a stored nil: no children
  filer.Field("Overview").DefineObject(overview_);
  if (!overview_) overview_ = MakeRef<TOverviewDisplay>();
  filer.Field("Collapsed").DefineBoolean(collapsed_);
}

void TBranchElement::Load(TAdvFiler& filer) {
  // A child stored as nil is left out (and counted for the file's warning).
  LoadThenTidy([&] { inherited::Load(filer); },
               [this] {
                 // Other methods dereference each child without a null test, so empty places must
                 // go before the branch is used.
                 DropEmptyPlaces(*children_);
                 ReParent();
               });
}
