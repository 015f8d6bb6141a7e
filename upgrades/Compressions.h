#pragma once

// The two block codecs of the version-3 data files. A block's stored data is
// decoded into a buffer of at least BlockSize bytes; the system never writes
// such blocks, so only decoding is built.
//
// LZRW1, S stored bytes (positions from 0):
//   0        flag: 0x80 = the S-1 bytes after it are the plain bytes;
//            anything else = items follow
//   1-2      a control word, big-endian; another one before the 17th, 33rd,
//            ... item. Its bits, most significant first, say of each of the
//            next 16 items: 0 literal, 1 copy or run.
//   literal  1 byte, copied
//   copy     b0 b1: offset b0*16 + (b1>>4) back from the output position,
//            (b1&15)+3 bytes copied one at a time (so offset 1 repeats)
//   run      when that offset is 0: 0 h l v, h*256+l+16 copies of v
//
// LZW, S stored bytes: big-endian 16-bit codes, each the slot of a string in
// a 65,536-slot table (TByteArrayHash) that starts every block with the 256
// one-byte strings. Each code after the first adds the previous string plus
// the first byte of the current one (strings stop growing at 15 bytes); a
// code naming the slot about to be defined stands for the previous string
// plus its own first byte.
//
// Stored blocks come from files: every bound the format leaves open raises
// ECompression (an item or code past the block, a copy before the start of
// the output, output past the limit the caller gives, an odd LZW length, a
// code of an empty slot that cannot be the one being defined).
//
// A codec keeps working state (the LZW table) and belongs to one adapter on
// one thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/objects/AdvObjects.h"
#include "upgrades/UpgradeErrors.h"

class TCompression : public TAdvObject {
  ADV_ABSTRACT_CLASS(TCompression, TAdvObject)
  ADV_RAISES(ECompression)

  // Decodes the `length` stored bytes at `source` into `target`, writing at
  // most `limit` bytes (no more than BlockSize), and answers how many it wrote.
  virtual int32_t Decompress(const uint8_t* source, uint8_t* target, int32_t length,
                             int32_t limit) = 0;
  // The largest plain block; buffers are sized by it.
  virtual int32_t BlockSize() const = 0;
};

class TLZRW1Compression : public TCompression {
  ADV_CLASS(TLZRW1Compression, TCompression)

  TLZRW1Compression() = default;

  int32_t Decompress(const uint8_t* source, uint8_t* target, int32_t length,
                     int32_t limit) override;
  int32_t BlockSize() const override { return 32768; }
};

// The LZW string table: 65,536 slots of 16 bytes, a length byte (0 = empty)
// and up to 15 bytes. A string's code is its slot. The home slot is the low
// 16 bits of the sum of s[i] * 7^i (i from 1, 32-bit wrapping); a taken slot
// is probed on with steps of 1, 2, 3, ... wrapping at 65,536.
class TByteArrayHash : public TAdvObject {
  ADV_CLASS(TByteArrayHash, TAdvObject)

  static constexpr int32_t kSlots = 65536;
  static constexpr int32_t kSlotSize = 16;
  static constexpr int32_t kLongest = kSlotSize - 1;

  TByteArrayHash();

  void Clear();
  // Stores a non-empty string of at most kLongest bytes in its slot.
  void Insert(std::string_view text);
  // The slot of the string, or -1 (also for the empty string).
  int32_t IndexOf(std::string_view text) const;
  // The slot where the string is, or the empty slot where it would go; -1
  // for the empty string.
  int32_t FindSlot(std::string_view text) const;
  // The slot's string (empty for an empty slot); valid until the slot
  // changes. `slot` must be 0..65535.
  std::string_view GetEntry(int32_t slot) const {
    const uint8_t* entry = &slots_[static_cast<std::size_t>(slot) * kSlotSize];
    return {reinterpret_cast<const char*>(entry + 1), entry[0]};
  }
  // A copy of all slots of `other`.
  void Assign(const TAdvObject* source) override;

 private:
  std::unique_ptr<std::array<uint8_t, kSlots * kSlotSize>> table_;
  uint8_t* slots_;
};

class TLZWCompression : public TCompression {
  ADV_CLASS(TLZWCompression, TCompression)

  // Builds the initial table once.
  TLZWCompression();

  int32_t Decompress(const uint8_t* source, uint8_t* target, int32_t length,
                     int32_t limit) override;
  int32_t BlockSize() const override { return 65534; }

  // The table as the last block left it (tests look at it).
  const TByteArrayHash& Working() const { return *working_; }
  // The table every block starts from.
  const TByteArrayHash& Initial() const { return *initial_; }

 private:
  TRef<TByteArrayHash> initial_;
  TRef<TByteArrayHash> working_;
};

// A new codec of the stored kind: 0 LZRW1, 1 LZW; another raises.
TRef<TCompression> MakeCompression(int32_t kind);
