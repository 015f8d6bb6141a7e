#pragma once

// The header of an older storage (the volume's unnamed file), as far as the
// upgrade reads it: the XML form of the storage's root object
//
//   <object name="Storage" classname="TStorage">
//     <integer name="Version">13</integer>
//     <string name="Product">...</string>
//     <string name="Loader">...</string>   the loader's class name
//   </object>
//
// read into this class whatever version it names (the current storage class
// refuses any version but its own).

#include <cstdint>
#include <string>

#include "foundation/persistence/AdvPersistents.h"

class TStorageSettings : public TAdvPersistent {
  ADV_CLASS(TStorageSettings, TAdvPersistent)

  // The header "Version" of a version-4.0 storage.
  static constexpr int32_t kVersion40 = 13;

  TStorageSettings() = default;

  int32_t version = 0;
  std::string product;
  std::string loader;

  void Define(TAdvFiler& filer) override;
  // The root object stored as "TStorage" read as this class, in the XML
  // form; a stored nil or another root class raises the reader's error.
  void LoadFromStream(TAdvStream* stream) override;
};
