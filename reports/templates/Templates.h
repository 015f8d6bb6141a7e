#pragma once

// Report templates and their catalogue. A template is a named tree of report
// elements; the workspace keeps its templates in one TTemplates catalogue,
// saved as a ".Templates" file.
//
// The ".Templates" file is the XML filer form (AdvXMLFilers.h) of one
// TTemplates object. The XML form names every object's class, so the class
// names of the element tree are part of the format:
//   TTemplates    the list's items, each a TTemplate
//   TTemplate     "Name" String, "Description" String, "Root" Object (the
//                 root TBranchElement)
// and the elements, displays and selections as Elements.h, Displays.h and
// Selections.h write them. Older files are read as those headers say.
//
// One thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"

class TBranchElement;

class TTemplate : public TAdvNamed {
  ADV_CLASS(TTemplate, TAdvNamed)

  TTemplate();

  const std::string& Description() const { return description_; }
  void SetDescription(std::string_view text) { description_.assign(text); }
  // The root of the element tree, made empty with the template. Owned.
  TBranchElement& Root() const { return *root_; }

  // Assign from another template.
  void Update(const TTemplate& other) { Assign(&other); }

  // The name, the description and a copy of the tree.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TTemplate() override;

 private:
  std::string description_;
  TRef<TBranchElement> root_;
};

// The catalogue: unsorted, found by name ignoring case.
class TTemplates : public TAdvNamedList {
  ADV_CLASS(TTemplates, TAdvNamedList)

  TTemplates() = default;

  const TAdvClassInfo& ItemClass() const override { return TTemplate::ClassInfo(); }
  TTemplate* GetTemplate(int32_t index) const {
    return static_cast<TTemplate*>(GetObject(index));
  }

  // The template of that name (borrowed); none.
  TTemplate* Find(std::string_view name) const;
  // The template of that name, made empty and added when missing. Borrowed.
  TTemplate* Force(std::string_view name);
  // For each template of `other`, in order: the one of the same name here
  // is updated from it, else the other's template itself is added (one more
  // reference).
  void Merge(const TTemplates& other);
  // Loads a catalogue of this class from the file and merges it.
  void MergeFromFile(const std::string& file);
  void SortByName();
  void SortByDescription();

  // In the XML form, not the tagged one.
  void LoadFromFile(const std::string& file_name) override;
  void SaveToFile(const std::string& file_name, uint32_t mode = kDocumentMode) override;
};
