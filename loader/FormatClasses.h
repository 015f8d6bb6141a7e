#pragma once

// Format classes as loaders list them. A format class has two class-level
// answers besides its instances: its display name (shown in the settings and
// saved as a loader's "Default") and, for stream formats, its head test.
// Each is taken from the class itself when the class is added to a list:
//   - the display name from a static FormatName() when the class or an
//     ancestor declares one (ADV_FORMAT_NAME), else from the class name
//     (TFormat::NameOfClass);
//   - the head test from the nearest static Recognise (TStreamFormat's
//     answers true).
// A list keeps insertion order, which is the order in which heads are tested.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvPointers.h"
#include "loader/StreamFormats.h"
#include "model/loaders/Formats.h"

// Gives a format class a display name of its own, for the class and its
// instances alike. Put it in the class body after ADV_CLASS.
#define ADV_FORMAT_NAME(Text)                                             \
  static std::string FormatName() { return Text; }                        \
  void GetName(std::string& name) const override { name = FormatName(); }

// What a list knows of one format class. One static record per class, made
// on first use (FormatClassOf), so lists hold plain pointers to it.
struct TFormatClass {
  TAdvClass info;                              // the class record; makes instances
  std::string name;                            // the display name
  bool (*recognise)(std::string_view head);    // none for formats without a head test
};

template <class T>
const TFormatClass& FormatClassOf() {
  static_assert(std::is_base_of_v<TFormat, T>, "a format class descends from TFormat");
  static const TFormatClass record = [] {
    TFormatClass made{&T::ClassInfo(), {}, nullptr};
    if constexpr (requires { T::FormatName(); }) {
      made.name = T::FormatName();
    } else {
      made.name = TFormat::NameOfClass(T::ClassInfo());
    }
    if constexpr (std::is_base_of_v<TStreamFormat, T>) made.recognise = &T::Recognise;
    return made;
  }();
  return record;
}

class TFormatClasses : public TAdvClasses {
  ADV_CLASS(TFormatClasses, TAdvClasses)

  template <class T>
  int32_t AddFormat() {
    return AddFormat(FormatClassOf<T>());
  }
  // Appends the class; its record must outlive the list.
  virtual int32_t AddFormat(const TFormatClass& format_class);

  // The record of a listed class; none for a class added without one.
  const TFormatClass* RecordOf(TAdvClass format_class) const;
  // The display name of a listed class.
  std::string NameOf(TAdvClass format_class) const;

  // A class against a text: by display name, ignoring case.
  int32_t CompareClassToName(TAdvClass item, std::string_view name) const override;

  void Assign(const TAdvObject* source) override;

 private:
  std::vector<const TFormatClass*> records_;
};

// The same list for stream formats, whose head tests it runs.
class TStreamFormatClasses : public TFormatClasses {
  ADV_CLASS(TStreamFormatClasses, TFormatClasses)

  template <class T>
  int32_t AddFormat() {
    static_assert(std::is_base_of_v<TStreamFormat, T>, "a stream format class");
    return TFormatClasses::AddFormat(FormatClassOf<T>());
  }
  using TFormatClasses::AddFormat;

  // The class's head test; a class without one accepts every head.
  bool Recognise(TAdvClass format_class, std::string_view head) const;
};
