#pragma once

// The class factory: the registry of persistent classes by stored name, from
// which readers re-create objects. Classes register from one explicit function
// per layer, called in a fixed order at start-up (see FoundationClasses.h);
// loader libraries add theirs when they are bound. Not locked: no thread makes
// objects while classes are registered.

#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvHashes.h"

// One factory entry: the registered name and the class made for it.
class TAdvClassHashable : public TAdvStringHashable {
  ADV_CLASS(TAdvClassHashable, TAdvStringHashable)

  TAdvClass ClassReference() const { return class_reference_; }
  void SetClassReference(TAdvClass class_reference) { class_reference_ = class_reference; }
  void Assign(const TAdvObject* source) override;

 private:
  TAdvClass class_reference_ = nullptr;
};

class TAdvFactory : public TAdvStringHash {
  ADV_CLASS(TAdvFactory, TAdvStringHash)
  ADV_RAISES(EAdvFactory)

  // 211 buckets to begin with.
  TAdvFactory();

  // Registers `class_reference` under `name`, or under its own class name when
  // `name` is empty. An entry of that name (ignoring case) gets the new class.
  virtual void Register(TAdvClass class_reference, std::string_view name = {});
  // Register of each class under its own name, in the order given.
  virtual void RegisterArray(std::initializer_list<TAdvClass> classes);
  // True when `name` is the class's name, or names an entry whose class has the
  // class's name (both ignoring case): an aliased stored name matches the class
  // it stands for.
  virtual bool Matches(TAdvClass class_reference, std::string_view name);
  // The class registered under `name`, or none.
  virtual TAdvClass GetClass(std::string_view name);
  // A new object of the class registered under `name`, owned by the caller.
  // Nothing registered: "Unknown class " followed by the name.
  virtual TRef<TAdvObject> Make(std::string_view name);
};

// The global factory, made on the first call and freed when the program ends.
TAdvFactory& Factory();
