/*
 * Reads and writes XML documents whose class names differ from the registered ones. For reading, a
 * file, a cache and a translating reader are chained; ReadRootClass must come first, and the
 * caller then reads the root's body through Reader().
 */
#include "upgrades/TranslatedFiles.h"

TTranslatedXMLFile::TTranslatedXMLFile(const std::string& path,
                                       const TClassTranslations& translations)
    : file_(TAdvFile::CreateOpen(path, TAdvFile::kModeRead, TAdvFile::kShareNone)),
      adapter_(TAdvCacheAdapter::CreateSized(file_.get(), TAdvCacheAdapter::kDefaultCacheSize)),
      reader_(MakeRef<TTranslatedXMLReader>()) {
  // The reader works on the cache and the cache on the file, so the members are declared, and thus
  // built, in the order file, cache, reader.
  reader_->SetStream(adapter_.get());
  for (const auto& [stored, class_name] : translations) {
    reader_->AddTranslation(stored, class_name);
  }
}

std::string TTranslatedXMLFile::ReadRootClass(std::string_view key) {
  reader_->Field(key);
  const TAdvFilerType type = reader_->Peek();
  if (type != TAdvFilerType::Object) {
    reader_->Error("ReadRootClass", "Expected an object but found '" + FilerTypeName(type) + "'");
  }
  std::string name;
  reader_->DefineClass(name);
  return name;
}

void SaveTranslatedXML(TAdvPersistent& root, const std::string& path, std::string_view key,
                       const TClassTranslations& translations, uint32_t mode) {
  SaveFileReplacing(path, mode, [&](TAdvFile& file) {
    auto adapter = TAdvCacheAdapter::CreateSized(&file, TAdvCacheAdapter::kDefaultCacheSize);
    auto writer = MakeRef<TTranslatedXMLWriter>();
    writer->SetStream(adapter.get());
    for (const auto& [class_name, written] : translations) {
      writer->AddTranslation(class_name, written);
    }
    // DefineObject takes a reference to a pointer, so the address needs a variable of its own.
    TAdvObject* self = &root;
    writer->Field(key).DefineObject(self);
    // Moves what is still cached into the file before SaveFileReplacing carries on with it.
    adapter->Flush();
  });
}
