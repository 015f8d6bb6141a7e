/*
 * Keeps an ordered table that pairs each input class with a caption and a dialog class name, and
 * stores and reloads it. Searches by input, by class and by name all end in one linear comparison
 * of class names, so the name is what identifies an entry. In stored form each entry travels in a
 * container that holds the class as text and resolves it to a class again on reading. One Define
 * serves both directions, in the factory and in the container.
 */
#include "app/modules/InputFactories.h"

#include <utility>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvFilers.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/inputs/ZipContainers.h"

void TInputFactory::Register(TAdvClass input_class, std::string_view caption,
                             std::string_view dialog_class) {
  // Error raises, so a null class never reaches the name lookup below.
  if (!input_class) Error("Register", "No input class");
  // The comparison ignores case, so a class whose name differs from a registered one only in case
  // is refused too.
  if (IndexOfName(input_class->name) >= 0) {
    Error("Register", "Input class " + std::string(input_class->name) + " already registered");
  }
  entries_.push_back({input_class, std::string(caption), std::string(dialog_class)});
}

// Looks for the input's own class and does not climb to its ancestors: an unregistered subclass of
// a registered class gives -1.
int32_t TInputFactory::IndexOf(const TInput& input) const {
  return IndexOfName(input.ClassType().name);
}

int32_t TInputFactory::IndexOfName(std::string_view class_name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (AsciiEqualsIgnoreCase(entries_[i].input_class->name, class_name)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// Compares names, not class pointers; a null class gives -1 like an unknown one.
int32_t TInputFactory::IndexOfClass(TAdvClass input_class) const {
  return input_class ? IndexOfName(input_class->name) : -1;
}

const TInputFactoryEntry& TInputFactory::GetEntry(int32_t index) const {
  // The test is made on the signed index, so a -1 from a failed lookup is caught before the cast.
  // With the eleven classes of RegisterInputClasses, 0 to 10 pass. The returned reference points
  // into the vector: a later Register, Assign or Define can invalidate it.
  if (index < 0 || index >= Count()) {
    Error("GetEntry", "Index " + std::to_string(index) + " out of range");
  }
  return entries_[static_cast<std::size_t>(index)];
}

// Replaces the whole table, without merging; a source of another class leaves the entries alone.
void TInputFactory::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (auto* factory = AdvCast<TInputFactory>(source)) entries_ = factory->entries_;
}

void TInputFactory::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // The entries go out as the stored list and come back from it: a writer
  // leaves them as they were, a reader replaces them.
  auto items = MakeRef<TAdvStringList>();
  for (const TInputFactoryEntry& entry : entries_) {
    auto container = MakeRef<TInputContainer>();
    container->Entry = entry;
    // release() gives up the local reference, leaving the list to hold the container.
    items->Add(entry.input_class->name, container.release());
  }
  filer.Field("Items").DefineObject(items);
  // Collected aside and moved in at the end, so an item of the wrong type raises while entries_ is
  // still whole. A null list after reading gives an empty table.
  std::vector<TInputFactoryEntry> read;
  for (int32_t i = 0; items && i < items->Count(); ++i) {
    auto* container = AdvCast<TInputContainer>(items->GetObject(i));
    if (!container) Error("Define", "Expected an input container");
    read.push_back(container->Entry);
  }
  entries_ = std::move(read);
}

void TInputContainer::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (auto* container = AdvCast<TInputContainer>(source)) Entry = container->Entry;
}

void TInputContainer::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Caption").DefineString(Entry.caption);
  filer.Field("Dialog").DefineString(Entry.dialog_class);
  std::string class_name = Entry.input_class ? Entry.input_class->name : "";
  filer.Field("InputClass").DefineString(class_name);
  // Written, or read as the class already held: nothing to look up.
  if (Entry.input_class && class_name == Entry.input_class->name) return;
  // Reached when the name read differs from the class held, as with a fresh container, which holds
  // none. The ancestry test stops stored text from naming a class that exists but is no input.
  const TAdvClass input_class = Factory().GetClass(class_name);
  if (!input_class || !input_class->InheritsFrom(TInput::ClassInfo())) {
    Error("Define", "Unknown input class " + class_name);
  }
  Entry.input_class = input_class;
}

// Captions are not unique: "File" stands for both TGenericFile and TZipContained, so an entry
// cannot be found by caption. A second call on the same factory raises at the first line, because
// TGenericFile is already there.
void RegisterInputClasses(TInputFactory& factory) {
  factory.Register(&TGenericFile::ClassInfo(), "File", "TdlgFile");
  factory.Register(&TGZipFile::ClassInfo(), "GZIP File", "TdlgGZipFile");
  factory.Register(&TBzipFile::ClassInfo(), "Bzip2 File", "TdlgFile");
  factory.Register(&TGenericFolder::ClassInfo(), "Folder", "TdlgFolder");
  factory.Register(&TMsSqlServer::ClassInfo(), "Microsoft SQL Server", "TdlgSQLServer");
  factory.Register(&TMySqlServer::ClassInfo(), "MySQL Server", "TdlgSQLServer");
  factory.Register(&TSQLTable::ClassInfo(), "Table", "TdlgSQLTable");
  factory.Register(&TZipContained::ClassInfo(), "File", "TdlgFile");
  factory.Register(&TZipContainer::ClassInfo(), "Zip file", "TdlgZipfile");
  factory.Register(&TMsSqlHost::ClassInfo(), "Microsoft SQL Server", "TdlgSqlHost");
  factory.Register(&TMySqlHost::ClassInfo(), "MySQL Server", "TdlgSqlHost");
}
