#pragma once

// TAdvPersistent: the base of every object that is stored. A class lists its
// fields once in Define (see AdvFilers.h); the same list loads and saves the
// object through any filer.

#include <string>

#include "foundation/objects/AdvObjects.h"
#include "foundation/streams/FileReplacements.h"

class TAdvFiler;
class TAdvStream;

class TAdvPersistent : public TAdvObject {
  ADV_CLASS(TAdvPersistent, TAdvObject)

  // Loads this object from a file written in the form of `reader_class` (a
  // TAdvReader descendant). The file is opened for reading (it must exist)
  // with a 4,096-byte cache adapter over it. The stored root object must be of
  // this object's class; its values are read into this object.
  virtual void LoadFromFileWith(const std::string& file_name, TAdvClass reader_class);

  // Saves this object as the root object of a file in the form of
  // `writer_class` (a TAdvWriter descendant), through a 4,096-byte cache
  // adapter, by SaveFileReplacing (FileReplacements.h): a failed save leaves
  // the previous file whole. `mode` gives the permission bits; a document that
  // holds passwords passes kSecretDocumentMode.
  virtual void SaveToFileWith(const std::string& file_name, TAdvClass writer_class,
                              uint32_t mode = kDocumentMode);

  // Writes this object as one root object: the writer made over `stream`,
  // Field(class name without its first letter), DefineObject(this).
  virtual void SaveToStreamWith(TAdvStream* stream, TAdvClass writer_class);

  // Reads one root object into this object (which is not replaced). A stored
  // root of another class, or a stored nil, raises EAdvFiler and leaves this
  // object alive.
  virtual void LoadFromStreamWith(TAdvStream* stream, TAdvClass reader_class);

  // Lists the stored fields. Every override calls the inherited one first, so
  // a class's fields are those of its ancestors followed by its own.
  virtual void Define(TAdvFiler& /*filer*/) {}

  // Both are DefineBegin, Define, DefineEnd; the filer decides the direction.
  virtual void Load(TAdvFiler& filer);
  virtual void Save(TAdvFiler& filer);

  // The ...With operations in the tagged form (TAdvWriter, TAdvReader).
  // Classes whose files are XML override these to pass the XML filers.
  virtual void SaveToFile(const std::string& file_name, uint32_t mode = kDocumentMode);
  virtual void LoadFromFile(const std::string& file_name);
  virtual void SaveToStream(TAdvStream* stream);
  virtual void LoadFromStream(TAdvStream* stream);
};
