/*
 * Keeps loader classes with their settings forms, found by the format name a loader reports. Add
 * gets that name from a short-lived instance and stores it in the pair, so lookups by name compare
 * stored text and make no objects. Sorting and searching share CompareFormatNames, which a binary
 * search needs to agree with the order of the items. TakeFrom merges another registry, passing
 * over names already held.
 */
#include "model/loaders/LoaderClasses.h"

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvStrings.h"

namespace {

constexpr std::string_view kUnknown = "Unknown";

// "Unknown" first, then by name ignoring case.
int32_t CompareFormatNames(std::string_view a, std::string_view b) {
  const bool a_unknown = AsciiEqualsIgnoreCase(a, kUnknown);
  const bool b_unknown = AsciiEqualsIgnoreCase(b, kUnknown);
  // Only one of the two is "Unknown" here: against "Alpha" it gives -1 although U sorts after A.
  // Two "Unknown" names go on to the text comparison and come out equal.
  if (a_unknown != b_unknown) return a_unknown ? -1 : 1;
  const int compared = StringCompareInsensitive(a, b);
  return compared < 0 ? -1 : (compared > 0 ? 1 : 0);
}

}  // namespace

std::string FormatNameOfClass(TAdvClass loader_class) {
  if (!loader_class || !loader_class->IsClassByName(TLoader::ClassInfo())) {
    throw ELoader(nullptr, "FormatNameOfClass",
                  std::string(loader_class ? loader_class->name : "nil") + " is no loader class");
  }
  if (!loader_class->create) {
    throw ELoader(nullptr, "FormatNameOfClass",
                  std::string(loader_class->name) + " cannot be made");
  }
  // The class is TLoader or a descendant by name; with one shared core it is
  // the core's TLoader in fact.
  TRef<TLoader> loader(static_cast<TLoader*>(loader_class->CreateInstance()));
  // The name is returned by value, so it outlives the temporary loader.
  return loader->FormatName();
}

int32_t TLoaderClasses::CompareItem(const TLoaderClassPair& a, const TLoaderClassPair& b) const {
  return CompareFormatNames(a.format_name, b.format_name);
}

int32_t TLoaderClasses::Add(TAdvClass loader_class, std::string_view form_class) {
  return AddPair({loader_class, std::string(form_class), FormatNameOfClass(loader_class)});
}

// When the name is found already, the held pair stays and its place is returned, unless Duplicates
// asks for an error.
int32_t TLoaderClasses::AddPair(TLoaderClassPair pair) {
  int32_t index;
  if (FindItemPlace(index, [&](const TLoaderClassPair& item) { return CompareItem(item, pair); })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Format '" + pair.format_name + "' already registered");
    }
    return index;
  }
  // FindItemPlace has set index to the insertion place even though it found no match.
  InsertItem(index, std::move(pair));
  return index;
}

int32_t TLoaderClasses::IndexOfName(std::string_view name) const {
  int32_t index;
  return FindItem(index,
                  [&](const TLoaderClassPair& item) {
                    return CompareFormatNames(item.format_name, name);
                  })
             ? index
             : -1;
}

TAdvClass TLoaderClasses::GetByName(std::string_view name) const {
  const int32_t index = IndexOfName(name);
  // Raising here keeps -1 from being used as an index below.
  if (index < 0) Error("Get", "Format '" + std::string(name) + "' not registered in loader library.");
  return items_[index].loader_class;
}

std::string TLoaderClasses::FormClassFor(const TLoader& loader) const {
  const int32_t index = IndexOfName(loader.FormatName());
  return index < 0 ? std::string() : items_[index].form_class;
}

std::string TLoaderClasses::FormClassForClass(TAdvClass loader_class) const {
  const int32_t index = IndexOfName(FormatNameOfClass(loader_class));
  return index < 0 ? std::string() : items_[index].form_class;
}

void TLoaderClasses::TakeFrom(const TLoaderClasses& library, TAdvFactory& factory) {
  for (int32_t i = 0; i < library.Count(); ++i) {
    const TLoaderClassPair& pair = library.items_[i];
    // The name test comes before the registration, so a class passed over here is not registered
    // by this call either. If the newest library offers A and B and an older one B and C, the
    // older adds only C.
    if (IndexOfName(pair.format_name) >= 0) continue;
    factory.Register(pair.loader_class);
    AddPair(pair);
  }
}

void TLoaderClasses::Assign(const TAdvObject* source) {
  AssignSource<TLoaderClasses>(source);
  inherited::Assign(source);
}
