#pragma once

// Reading an XML document whose class names are translated (the older alias
// and profile files): the file stays open while the root object is read.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/FileReplacements.h"

using TClassTranslations = std::vector<std::pair<std::string_view, std::string_view>>;

class TTranslatedXMLFile {
 public:
  // Opens `path` for reading; a missing file raises the file's error.
  // `translations` are (stored name, class name) pairs.
  TTranslatedXMLFile(const std::string& path, const TClassTranslations& translations);

  // Reads the root object's class name (translated) under `key`; a root that
  // is no object raises.
  std::string ReadRootClass(std::string_view key);
  TAdvFiler& Reader() const { return *reader_; }

 private:
  TRef<TAdvFile> file_;
  TRef<TAdvCacheAdapter> adapter_;
  TRef<TTranslatedXMLReader> reader_;
};

// Saves `root` as the one object of the XML file `path` under `key`, with
// (class name, written name) `translations`, replacing the file only when
// the whole document was written.
void SaveTranslatedXML(TAdvPersistent& root, const std::string& path, std::string_view key,
                       const TClassTranslations& translations, uint32_t mode = kDocumentMode);
