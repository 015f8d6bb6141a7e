#pragma once

// The hits of a version-3 data file: pages of exactly 192 records in a block
// stream (LZRW1), each page starting at a block boundary; "Pages" gives the
// stored position of each. A record, plain binary with short strings
// (a length byte, then the bytes):
//
//   protocol u8 (0 Web, 1 Mail, 2 Telnet, 3 File Transfer, 4 Socks,
//   5 RealPlayer, 6 Secure Web, 7 Domain Name Lookup, 8 Gopher, 9 News,
//   10 Unknown), user short, user IPv4 u32, site short, initiated f64,
//   duration u32, size u32, resource short, failed u8, content offset i64
//   (-1 none), profile short, department short, file type short
//
// The last page is filled up to 192 with filler records of an empty user,
// which carry no hit: whoever walks the hits skips them.
//
// Walking: First; while More: Current, Next.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/streams/AdvStreams.h"
#include "upgrades/CompressAdapters.h"
#include "upgrades/Tallador3Classes.h"
#include "upgrades/UpgradeErrors.h"

namespace Tallador3Upgrades {

// The plain binary reader of the hit records: a text is a short string.
class TMyAdvReader : public TAdvBinaryReader {
  ADV_CLASS(TMyAdvReader, TAdvBinaryReader)
  ADV_FILER_OVERLOADS;

  TMyAdvReader() = default;
  void DefineString(std::string& value) override { DefineShortString(value); }
};

class TProtocol : public TAdvPersistent {
  TALLADOR3_CLASS(TProtocol, TAdvPersistent)

  TProtocol() = default;

  uint8_t protocol = 0;
  std::string user;
  uint32_t user_address = 0;
  std::string site;
  double initiated = -693593.0;
  uint32_t duration = 0;
  uint32_t size = 0;
  std::string resource;
  bool failed = false;
  int64_t content_offset = -1;
  std::string profile;
  std::string department;
  std::string file_type;

  // The record's fields in stored order; through TMyAdvReader.
  void Define(TAdvFiler& filer) override;
};

class TProtocols : public TAdvList {
  TALLADOR3_CLASS(TProtocols, TAdvList)

  TProtocols() = default;
  const TAdvClassInfo& ItemClass() const override { return TProtocol::ClassInfo(); }
};

// The paged hit list over the organisation's temporary hits file.
class THits : public TAdvPersistent {
  TALLADOR3_CLASS(THits, TAdvPersistent)
  ADV_RAISES(ETallador3)

  static constexpr int32_t kPageSize = 192;

  THits();

  // The temporary hits file (borrowed; it must outlive the list), or none.
  void SetFile(TCompressFile* file) { file_ = file; }
  TCompressFile* File() const { return file_; }

  uint32_t Capacity() const { return capacity_; }
  const TAdvIntegers& Pages() const { return *pages_; }
  int32_t PageCount() const { return pages_->Count(); }

  void First();
  bool More() const { return position_ < kPageSize; }
  TProtocol& Current() const { return *pool_[static_cast<std::size_t>(position_)]; }
  void Next();

  // Checks the page positions against the hits stream's stored length:
  // increasing, each inside the stream.
  void CheckPages(int64_t stream_length) const;
  // Empties the hits file and the list.
  void Clear();

  // "Capacity" and "Pages".
  void Define(TAdvFiler& filer) override;

 private:
  void LoadPage(int32_t page);

  TCompressFile* file_ = nullptr;
  TRef<TMyAdvReader> reader_;
  std::array<TRef<TProtocol>, kPageSize> pool_;
  uint32_t capacity_ = 0;
  TRef<TAdvIntegers> pages_;
  int32_t loaded_ = -1;
  int32_t page_ = 0;
  int32_t position_ = kPageSize;
};

// The captured contents: the temporary contents file as a stream.
class TContents : public TAdvAccessStreamAdapter {
  TALLADOR3_CLASS(TContents, TAdvAccessStreamAdapter)

  TContents() = default;
  // Empties the stream.
  void Reset();
};

}  // namespace Tallador3Upgrades
