#pragma once

// TLoaderClasses: a registry of loader classes, each paired with the settings
// form that edits its objects. A loader library builds one in its own order
// (unsorted); the program merges the libraries' registries into its own,
// sorted by format name with "Unknown" first.
//
// The form half is the form's class name ("TfrmDateFormat"): the forms live in
// a target of their own that resolves the name, so neither the model nor the
// formats need the widgets. Each pair also keeps its loader class's format
// name, asked once when the pair is added.
//
// A registry holds class records of loaded libraries: it must be emptied
// before those libraries are unloaded.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvTypedItems.h"
#include "model/loaders/Loaders.h"

class TAdvFactory;

struct TLoaderClassPair {
  TAdvClass loader_class = nullptr;
  std::string form_class;   // empty for none
  std::string format_name;  // the loader class's GetFormatName
};

// The format name of a loader class, which loader classes answer without
// being asked through an object of the caller's: a short-lived instance made
// through the class record answers it. Raises ELoader for a class that is no
// loader or cannot be made.
std::string FormatNameOfClass(TAdvClass loader_class);

class TLoaderClasses : public TAdvTypedItems<TLoaderClassPair> {
  ADV_CLASS(TLoaderClasses, TAdvTypedItems<TLoaderClassPair>)
  ADV_RAISES(ELoader)

  TLoaderClasses() = default;

  // "Unknown" before every other format name; otherwise the format names
  // compared ignoring case.
  int32_t CompareItem(const TLoaderClassPair& a, const TLoaderClassPair& b) const override;

  // Appends the pair (at its sorted place when Sorted) and answers its place.
  virtual int32_t Add(TAdvClass loader_class, std::string_view form_class);
  // The place of the loader class answering `name` (ignoring case), or -1:
  // a binary search when Sorted, a scan otherwise.
  virtual int32_t IndexOfName(std::string_view name) const;
  // The loader class of that format name; ELoader "Format '<name>' not
  // registered in loader library." (method "Get") when there is none.
  virtual TAdvClass GetByName(std::string_view name) const;
  // The settings form paired with the loader's format name; empty for none.
  virtual std::string FormClassFor(const TLoader& loader) const;
  // The same for a loader class.
  virtual std::string FormClassForClass(TAdvClass loader_class) const;

  TAdvClass GetLoaderClass(int32_t index) const {
    CheckIndex("GetLoaderClass", index);
    return items_[index].loader_class;
  }
  const std::string& GetFormClass(int32_t index) const {
    CheckIndex("GetFormClass", index);
    return items_[index].form_class;
  }
  const std::string& GetFormatName(int32_t index) const {
    CheckIndex("GetFormatName", index);
    return items_[index].format_name;
  }

  // Binds a library's registry into this one: each pair, in the library's
  // order, is taken unless a class of its format name is here already; a
  // taken class is registered with `factory` under its class name, so that a
  // stored loader can be made again by that name. Bound newest library first,
  // the newest library's class wins a name here and in the factory alike.
  void TakeFrom(const TLoaderClasses& library, TAdvFactory& factory);

  void Assign(const TAdvObject* source) override;

 private:
  // Add of a pair whose format name is known.
  int32_t AddPair(TLoaderClassPair pair);
};
