/*
 * Puts a decompressor between the inherited file stream and the reader of a gzip or bzip2 log.
 * GetStream binds it on the first request and hands out the same one until Unbind, so positions
 * count decompressed bytes and Commit takes its count from there. Closing, destruction and a
 * failed Open all drop the binding, so that the decompressor does not go on pointing at the file's
 * stream.
 */
#include "model/inputs/CompressedFiles.h"

#include "foundation/compression/AdvBzips.h"
#include "foundation/compression/GZipFiles.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/volumes/AfsEntities.h"

namespace {

// `text` less a final `suffix`, compared exactly.
void DropSuffix(std::string& text, std::string_view suffix) {
  // A text that is nothing but the suffix stays whole; "access.log.gz" becomes "access.log".
  if (text.size() > suffix.size() && text.ends_with(suffix)) text.resize(text.size() - suffix.size());
}

}  // namespace

TGZipFile::TGZipFile() : decompressor_(MakeRef<TGzipAdapter>()) {}

TGZipFile::~TGZipFile() { Unbind(); }

void TGZipFile::Unbind() {
  decompressor_->SetStream(nullptr);
  bound_ = false;
}

void TGZipFile::Open() {
  try {
    inherited::Open();
    const int64_t compressed = Entity()->Stream()->GetSize();
    // Compared before compressed_ is overwritten: 5000 bytes at the last open and 1200 now set the
    // index back to 0, while 5000 and then 6000 keep it.
    if (compressed < compressed_) SetIndex(0);
    compressed_ = compressed;
  } catch (...) {
    Unbind();
    throw;
  }
}

void TGZipFile::Close() {
  Unbind();
  inherited::Close();
}

void TGZipFile::Commit() {
  if (bound_) {
    // Without a binding the decompressor's position says nothing about this file, so the count
    // then stays as it was.
    SetCount(decompressor_->GetPosition());
  }
  inherited::Commit();
}

void TGZipFile::GetLocation(std::string& text) const {
  inherited::GetLocation(text);
  DropSuffix(text, ".gz");
  DropSuffix(text, ".gzip");
}

TAdvAccessStream* TGZipFile::GetStream() {
  if (!bound_) {
    TAdvAccessStream* file = inherited::GetStream();
    // Decompression has to begin at the archive's first byte, wherever the file stream stood.
    file->SetPosition(0);
    decompressor_->SetStream(file);
    bound_ = true;
    decompressor_->Reset();
  }
  return decompressor_.get();
}

void TGZipFile::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  compressed_ = static_cast<const TGZipFile*>(source)->compressed_;
}

void TGZipFile::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Compressed").DefineInteger64(compressed_);
}

TBzipFile::TBzipFile() : decompressor_(MakeRef<TAdvBzip>()) {}

TBzipFile::~TBzipFile() { Unbind(); }

void TBzipFile::Unbind() {
  if (bound_) decompressor_->SetStream(nullptr);
  bound_ = false;
}

void TBzipFile::Open() {
  try {
    inherited::Open();
  } catch (...) {
    Unbind();
    throw;
  }
}

void TBzipFile::Close() {
  Unbind();
  inherited::Close();
}

void TBzipFile::Commit() {
  if (bound_) SetCount(decompressor_->GetPosition());
  inherited::Commit();
}

void TBzipFile::GetLocation(std::string& text) const {
  inherited::GetLocation(text);
  DropSuffix(text, ".bz2");
}

TAdvAccessStream* TBzipFile::GetStream() {
  if (!bound_) {
    TAdvAccessStream* file = inherited::GetStream();
    file->SetPosition(0);
    decompressor_->SetStream(file);
    bound_ = true;
  }
  return decompressor_.get();
}

bool TBzipFile::HasMore() const { return bound_ && decompressor_->Readable() > 0; }
