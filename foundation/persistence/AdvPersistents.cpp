/*
 * Moves a persistent object between memory and a stream or file. The plain calls choose the tagged
 * writer or reader class and go through the matching ...With call; the file forms lay a cache
 * adapter over the file and continue in the stream forms, where a filer made over the stream takes
 * the object as its root.
 */
#include "foundation/persistence/AdvPersistents.h"

#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvFiles.h"

namespace {

// Holds an extra reference to an object while a reader may release the
// variable that points to it, so that the object survives a stored nil.
class TExtraLink {
 public:
  explicit TExtraLink(TAdvObject* object) : object_(object) { object_->Link(); }
  ~TExtraLink() {
    if (object_) object_->Free();
  }
  // The reader has released the extra reference itself.
  void Dismiss() { object_ = nullptr; }

 private:
  TAdvObject* object_;
};

}  // namespace

void TAdvPersistent::Load(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  filer.DefineEnd();
}

void TAdvPersistent::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  filer.DefineEnd();
}

void TAdvPersistent::SaveToStreamWith(TAdvStream* stream, TAdvClass writer_class) {
  TRef<TAdvFiler> writer = TAdvFiler::CreateOn(writer_class, stream);
  // DefineObject takes the pointer variable by reference, and `this` cannot be bound to one, so a
  // local copy stands in.
  TAdvObject* self = this;
  writer->Field(std::string(ClassName()).substr(1)).DefineObject(self);
}

void TAdvPersistent::LoadFromStreamWith(TAdvStream* stream, TAdvClass reader_class) {
  TRef<TAdvFiler> reader = TAdvFiler::CreateOn(reader_class, stream);
  // On a stored nil the reader frees the object through `self`; this second reference is the one
  // that free uses up. Otherwise the destructor gives it back, also when reading raises.
  TExtraLink guard(this);
  TAdvObject* self = this;
  reader->Field(std::string(ClassName()).substr(1)).DefineObject(self);
  if (!self) {
    // A stored nil: the reader released our extra reference, not the object.
    guard.Dismiss();
    // Raised only after Dismiss: unwinding runs the guard's destructor, which would free the
    // reference a second time.
    reader->Error("LoadFromStreamWith",
                  std::string("Expected object ") + GetClassName() + " but found nil");
  }
}

void TAdvPersistent::SaveToFileWith(const std::string& file_name, TAdvClass writer_class,
                                    uint32_t mode) {
  SaveFileReplacing(file_name, mode, [&](TAdvFile& file) {
    auto adapter = TAdvCacheAdapter::CreateSized(&file, TAdvCacheAdapter::kDefaultCacheSize);
    SaveToStreamWith(adapter.get(), writer_class);
    // Flushed inside the callback, so that cached bytes reach the file, or the failure surfaces,
    // before SaveFileReplacing continues.
    adapter->Flush();
  });
}

void TAdvPersistent::LoadFromFileWith(const std::string& file_name, TAdvClass reader_class) {
  auto file = TAdvFile::CreateOpen(file_name, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  // Declared after `file`, so it is destroyed first, while the file it points to still exists.
  auto adapter = TAdvCacheAdapter::CreateSized(file.get(), TAdvCacheAdapter::kDefaultCacheSize);
  LoadFromStreamWith(adapter.get(), reader_class);
}

void TAdvPersistent::SaveToFile(const std::string& file_name, uint32_t mode) {
  SaveToFileWith(file_name, &TAdvWriter::ClassInfo(), mode);
}

void TAdvPersistent::LoadFromFile(const std::string& file_name) {
  LoadFromFileWith(file_name, &TAdvReader::ClassInfo());
}

void TAdvPersistent::SaveToStream(TAdvStream* stream) {
  SaveToStreamWith(stream, &TAdvWriter::ClassInfo());
}

void TAdvPersistent::LoadFromStream(TAdvStream* stream) {
  LoadFromStreamWith(stream, &TAdvReader::ClassInfo());
}
