/*
 * Keeps a hash of class entries keyed by name, which turns a stored class name into a new object.
 * Register fills it, GetClass looks a name up through the inherited GetByName, and Matches and
 * Make build on GetClass. Lookups ignore case, so two spellings of one name share an entry.
 */
#include "foundation/persistence/AdvFactories.h"

#include "foundation/objects/AsciiCase.h"

void TAdvClassHashable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = AdvCast<const TAdvClassHashable>(source);
  if (!other) throw EAdvAssign(this, source);
  class_reference_ = other->class_reference_;
}

TAdvFactory::TAdvFactory() {
  // Replaces the plain string key that the base constructor set; SetSearchKey frees that one and
  // the table owns this one.
  SetSearchKey(new TAdvClassHashable);
  SetCapacity(211);
}

void TAdvFactory::Register(TAdvClass class_reference, std::string_view name) {
  if (!class_reference) Error("Register", "No class to register");
  if (name.empty()) name = class_reference->name;
  // An entry already present is changed in place, so registering a name twice leaves one entry,
  // with the later class.
  if (auto* entry = static_cast<TAdvClassHashable*>(GetByName(name))) {
    entry->SetClassReference(class_reference);
    return;
  }
  TRef<TAdvClassHashable> entry = MakeRef<TAdvClassHashable>();
  entry->SetName(name);
  entry->SetClassReference(class_reference);
  Insert(std::move(entry));
}

void TAdvFactory::RegisterArray(std::initializer_list<TAdvClass> classes) {
  for (TAdvClass class_reference : classes) Register(class_reference);
}

TAdvClass TAdvFactory::GetClass(std::string_view name) {
  auto* entry = static_cast<TAdvClassHashable*>(GetByName(name));
  return entry ? entry->ClassReference() : nullptr;
}

bool TAdvFactory::Matches(TAdvClass class_reference, std::string_view name) {
  if (!class_reference) return false;
  if (AsciiEqualsIgnoreCase(class_reference->name, name)) return true;
  TAdvClass registered = GetClass(name);
  return registered && AsciiEqualsIgnoreCase(registered->name, class_reference->name);
}

TRef<TAdvObject> TAdvFactory::Make(std::string_view name) {
  TAdvClass class_reference = GetClass(name);
  if (!class_reference) Error("Make", "Unknown class " + std::string(name));
  return TRef<TAdvObject>(class_reference->CreateInstance());
}

TAdvFactory& Factory() {
  // Made on the first call (thread-safe), released when the program ends.
  static TRef<TAdvFactory> factory = MakeRef<TAdvFactory>();
  return *factory;
}
