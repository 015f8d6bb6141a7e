#include "upgrades/StorageSettings.h"

#include "foundation/documents/AdvXMLFilers.h"

void TStorageSettings::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Version").DefineInteger(version);
  filer.Field("Product").DefineString(product);
  filer.Field("Loader").DefineString(loader);
}

void TStorageSettings::LoadFromStream(TAdvStream* stream) {
  TRef<TTranslatedXMLReader> reader = TAdvFiler::CreateOn<TTranslatedXMLReader>(stream);
  reader->AddTranslation("TStorage", ClassName());
  // The reader releases the variable's reference on a stored nil; this one
  // keeps the object alive through it.
  Link();
  TAdvObject* self = this;
  try {
    reader->Field("Storage").DefineObject(self);
  } catch (...) {
    if (self) Free();
    throw;
  }
  if (!self) reader->Error("LoadFromStream", "Expected object TStorage but found nil");
  Free();
}
