/*
 * Implements the root object's class tests, virtual construction, cloning and reference counting.
 * The class tests walk the parent links from a class up to the root, comparing either record
 * addresses or names. Clone relies on the record's creator for the new instance and on the virtual
 * Assign for its state.
 */
#include "foundation/objects/AdvObjects.h"

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AsciiCase.h"


bool TAdvClassInfo::InheritsFrom(const TAdvClassInfo& other) const {
  for (const TAdvClassInfo* info = this; info; info = info->parent) {
    if (info == &other) return true;
  }
  return false;
}

bool TAdvClassInfo::IsClassByName(const TAdvClassInfo& other) const {
  return IsClassByName(std::string_view(other.name));
}

bool TAdvClassInfo::IsClassByName(std::string_view other_name) const {
  for (const TAdvClassInfo* info = this; info; info = info->parent) {
    if (AsciiEqualsIgnoreCase(info->name, other_name)) return true;
  }
  return false;
}

TAdvObject* TAdvClassInfo::CreateInstance() const {
  if (!create) {
    throw EAdvanced(nullptr, "Create",
                    std::string("Class \"") + name + "\" cannot be instantiated");
  }
  return create();
}

const TAdvClassInfo& TAdvObject::ClassInfo() {
  static const TAdvClassInfo info{"TAdvObject", nullptr, &adv_detail::CreateOf<TAdvObject>,
                                  sizeof(TAdvObject)};
  return info;
}

// The count holds the owners beyond the first: after one Link it is 1, so the first Free lowers it
// to 0 and the second deletes.
void TAdvObject::Free() {
  if (reference_count_ <= 0) {
    delete this;
  } else {
    --reference_count_;
  }
}

TAdvObject* TAdvObject::Clone() const {
  TAdvObject* copy = ClassType().CreateInstance();
  try {
    copy->Assign(this);
  } catch (...) {
    // The new copy has a count of 0, so this destroys it before the failure travels on.
    copy->Free();
    throw;
  }
  return copy;
}

bool TAdvObject::CheckAssignable(const TAdvObject* source) const {
  if (!source || !source->InheritsFrom(ClassType())) throw EAdvAssign(this, source);
  return true;
}

void TAdvObject::Error(const std::string& method, const std::string& message) const {
  throw EAdvanced(this, method, message);
}

// The root has no state to copy; the reference count belongs to each object and stays untouched.
void TAdvObject::Assign(const TAdvObject* /*source*/) {}
