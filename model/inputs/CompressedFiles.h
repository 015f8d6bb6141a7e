#pragma once

// Gzip and bzip2 log files: file inputs read through a decompressing reader,
// so the loader sees the text of the log inside. Index and Count of these
// inputs count decompressed bytes once they have been read; the stream cannot
// tell its size before.
//
// Stored form: TGZipFile adds "Compressed" int64 (the compressed file's size
// at its last open) after TGenericFile's keys; TBzipFile adds nothing.

#include <cstdint>
#include <string>

#include "foundation/compression/AdvBzips.h"
#include "foundation/compression/GZipFiles.h"
#include "model/inputs/GenericFiles.h"


class TGZipFile : public TGenericFile {
  ADV_CLASS(TGZipFile, TGenericFile)

  TGZipFile();

  int64_t Compressed() const { return compressed_; }
  void SetCompressed(int64_t bytes) { compressed_ = bytes; }

  // The file opened, the decompressor bound to it and started from its first
  // byte; Compressed := the file's size. An archive now smaller than when it
  // was last opened was replaced and is read again from the start. Any
  // failure leaves the decompressor unbound and passes on.
  void Open() override;
  void Close() override;
  // Index and Count := the decompressed bytes read so far.
  void Commit() override;
  void GetKind(std::string& text) const override { text = "GZip File"; }
  // The inherited text less a final ".gz" or ".gzip".
  void GetLocation(std::string& text) const override;
  // The decompressor, bound and started first when needed.
  TAdvAccessStream* GetStream() override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TGZipFile() override;

 private:
  void Unbind();

  TRef<TGzipAdapter> decompressor_;
  bool bound_ = false;
  int64_t compressed_ = 0;
};

class TBzipFile : public TGenericFile {
  ADV_CLASS(TBzipFile, TGenericFile)

  TBzipFile();

  void Open() override;
  void Close() override;
  // Index and Count := the decompressed bytes read so far.
  void Commit() override;
  void GetKind(std::string& text) const override { text = "Bzip File"; }
  // The inherited text less a final ".bz2".
  void GetLocation(std::string& text) const override;
  TAdvAccessStream* GetStream() override;
  // The decompressor's window still holds bytes.
  bool HasMore() const override;

 protected:
  ~TBzipFile() override;

 private:
  void Unbind();

  TRef<TAdvBzip> decompressor_;
  bool bound_ = false;
};
