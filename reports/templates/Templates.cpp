/*
 * Copies, stores, finds and merges report templates, each holding its own element tree. Lookup
 * goes by name, and both Force and Merge rest on Find to decide between reusing a template and
 * adding one. Loading and saving use the XML reader and writer, and a load is followed by a tidy
 * step that removes empty places and reports them. MergeFromFile chains these: it loads a separate
 * catalogue, then merges that one.
 */
#include "reports/templates/Templates.h"

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"
#include "model/DroppedItems.h"
#include "reports/templates/Elements.h"

TTemplate::TTemplate() : root_(MakeRef<TBranchElement>()) {}

TTemplate::~TTemplate() = default;

void TTemplate::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TTemplate*>(source);
  description_ = other->description_;
  // Copies into the existing root object, so a reference taken earlier from Root() stays valid.
  root_->Assign(other->root_.get());
}

void TTemplate::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Description").DefineString(description_);
  filer.Field("Root").DefineObject(root_);
  if (!root_) root_ = MakeRef<TBranchElement>();  // a stored nil: an empty tree
}

TTemplate* TTemplates::Find(std::string_view name) const {
  const int32_t index = IndexByName(name);
  return index >= 0 ? GetTemplate(index) : nullptr;
}

TTemplate* TTemplates::Force(std::string_view name) {
  if (TTemplate* found = Find(name)) return found;
  auto made = MakeRef<TTemplate>();
  made->SetName(name);
  TTemplate* added = made.get();
  Add(made.release());
  return added;
}

void TTemplates::Merge(const TTemplates& other) {
  for (int32_t i = 0; i < other.Count(); ++i) {
    TTemplate* incoming = other.GetTemplate(i);
    if (TTemplate* present = Find(incoming->Name())) {
      present->Update(*incoming);
    } else {
      // Link gives this list its own reference to the same object, so in MergeFromFile the
      // template outlives the temporary catalogue.
      Add(incoming->Link());
    }
  }
}

void TTemplates::MergeFromFile(const std::string& file) {
  // ClassType() makes a catalogue of this object's runtime class. When the load raises, Merge is
  // not reached and the present templates stay as they are.
  TRef<TTemplates> loaded(static_cast<TTemplates*>(ClassType().CreateInstance()));
  loaded->LoadFromFile(file);
  Merge(*loaded);
}

void TTemplates::SortByName() {
  SortedBy([](const TAdvObject* a, const TAdvObject* b) {
    return StringCompareInsensitive(static_cast<const TTemplate*>(a)->Name(),
                                    static_cast<const TTemplate*>(b)->Name());
  });
}

void TTemplates::SortByDescription() {
  SortedBy([](const TAdvObject* a, const TAdvObject* b) {
    return StringCompareInsensitive(static_cast<const TTemplate*>(a)->Description(),
                                    static_cast<const TTemplate*>(b)->Description());
  });
}

void TTemplates::LoadFromFile(const std::string& file_name) {
  // Templates and elements stored as nil are left out, with one warning for
  // the file; also when the load fails part way, as what was read stays.
  TDroppedPlaces dropped;
  LoadThenTidy([&] { LoadFromFileWith(file_name, &TAdvXMLReader::ClassInfo()); },
               [&] {
                 DropEmptyPlaces(*this);
                 ReportDroppedItems("templates file", file_name, dropped.Count());
               });
}

void TTemplates::SaveToFile(const std::string& file_name, uint32_t mode) {
  SaveToFileWith(file_name, &TAdvXMLWriter::ClassInfo(), mode);
}
