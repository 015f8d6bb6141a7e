#pragma once

// TInputFactory: for each input class, the caption the user sees and the
// name of the property dialog class that edits it (the dialogs live with the
// views, which make them by that name). The input module owns one.
//
// Stored form: TInputFactory "Items" Object, a TAdvStringList keyed by the
// input class's name, each item a TInputContainer: its name (left empty),
// "Caption", "Dialog" and "InputClass" (the class's name) Strings. On
// reading, an input class that is not registered, or is no input, raises.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvNamedLists.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvPersistents.h"

class TInput;

ADV_EXCEPTION(EInputFactory, EAdvanced);

struct TInputFactoryEntry {
  TAdvClass input_class = nullptr;
  std::string caption;
  std::string dialog_class;
};

// One entry of the factory in its stored form.
class TInputContainer : public TAdvNamed {
  ADV_CLASS(TInputContainer, TAdvNamed)
  ADV_RAISES(EInputFactory)

  TInputContainer() = default;

  TInputFactoryEntry Entry;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

class TInputFactory : public TAdvPersistent {
  ADV_CLASS(TInputFactory, TAdvPersistent)
  ADV_RAISES(EInputFactory)

  // Adds an entry under the input class's name; a class registered twice
  // raises "Input class <name> already registered".
  virtual void Register(TAdvClass input_class, std::string_view caption,
                        std::string_view dialog_class);
  // The entry of the input's class, of that class name, of that class; -1
  // for an unknown one. Class names compare ignoring case.
  virtual int32_t IndexOf(const TInput& input) const;
  virtual int32_t IndexOfName(std::string_view class_name) const;
  virtual int32_t IndexOfClass(TAdvClass input_class) const;
  // Raises "Index %d out of range" for a bad index.
  virtual const TInputFactoryEntry& GetEntry(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

  void Assign(const TAdvObject* source) override;
  // "Items": the entries, in their order.
  void Define(TAdvFiler& filer) override;

 private:
  std::vector<TInputFactoryEntry> entries_;
};

// The input module's registrations, in their order.
void RegisterInputClasses(TInputFactory& factory);
