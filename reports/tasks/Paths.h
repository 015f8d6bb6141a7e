#pragma once

// TPaths: the settings' tables of named folders, a folder name mapped to its
// path (ending with '/'). The table is forced: an unlisted name reads as the
// empty path, and setting one adds it.
//
// Stored form: that of TAdvStringMatch ("Key" the name, "Value" the path, a
// group per pair).

#include <string>
#include <string_view>

#include "foundation/collections/AdvStringMatches.h"

class TPaths : public TAdvStringMatch {
  ADV_CLASS(TPaths, TAdvStringMatch)

  TPaths();

  // Loads the table, then adds back every name the file lacks with the path
  // it had before, so that folders added since an older file was written
  // keep their defaults.
  void LoadFromFile(const std::string& file_name) override;

  // Makes every folder of the table, with its missing parents. Answers false
  // when any could not be made (the others are made all the same).
  bool ForceAll() const;
  // Makes the folder of `name` (none for an unlisted or empty one).
  bool Force(std::string_view name) const;
  // The name is listed.
  bool Exists(std::string_view name) const { return IndexByKey(name) >= 0; }
  // Order the pairs by name, or by path, ignoring ASCII case.
  void SortByName();
  void SortByPath();
};
