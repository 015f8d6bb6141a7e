#pragma once

// A tagged reader that makes objects stored under some class names as other
// classes: the version-3 data files name their classes bare ("TSummary"),
// while this program registers them under their qualified names
// ("Tallador3Upgrades.TSummary") next to the model's own classes of the same
// bare names. A stored name without a translation is read as it is, and the
// factory checks it as usual (only the expected class or a descendant is
// made).

#include <string_view>

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/persistence/AdvReaders.h"

class TTranslatedReader : public TAdvReader {
  ADV_CLASS(TTranslatedReader, TAdvReader)

  TTranslatedReader();

  // Objects stored as `stored_name` are made and matched as `class_name`.
  void AddTranslation(std::string_view stored_name, std::string_view class_name);
  // The stored class name, or its translation.
  void DefineClass(std::string& name) override;

 private:
  TRef<TAdvStringMatch> translations_;
};
