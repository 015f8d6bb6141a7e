/*
 * Decodes single blocks of two formats, LZRW1 and LZW, into a buffer of the caller's, and raises
 * when a block would read or write past its bounds. LZRW1 blocks are either stored plainly or run
 * through a short-lived TLZRW1Decoder. LZW codes are slot numbers in a TByteArrayHash, so the
 * decoder has to insert the same strings in the same order as the encoder did, starting each block
 * from the same table. MakeCompression chooses the codec.
 */
#include "upgrades/Compressions.h"

#include <cstring>

namespace {

constexpr uint8_t kLZRW1Stored = 0x80;

// The home slot of a string: the low 16 bits of s1*7 + s2*7^2 + ...
int32_t LZWHomeSlot(std::string_view text) {
  // "a" is 97*7 = 679 and "ab" is 679 + 98*49 = 5481. Unsigned overflow does no harm, as only the
  // low 16 bits count. The cast to uint8_t keeps bytes above 127 independent of the sign of char.
  uint32_t hash = 0;
  uint32_t weight = 1;
  for (const char c : text) {
    weight *= 7;
    hash += static_cast<uint8_t>(c) * weight;
  }
  return static_cast<int32_t>(hash & 0xFFFF);
}

// Reads LZRW1 items with every bound checked; raises through `codec`.
class TLZRW1Decoder {
 public:
  TLZRW1Decoder(const TCompression& codec, const uint8_t* source, int32_t length, uint8_t* target,
                int32_t limit)
      : codec_(codec), in_(source), length_(length), out_(target), limit_(limit) {}

  int32_t Run() {
    // Byte 0 is the marker that Decompress has already looked at, bytes 1 and 2 are the first
    // control word, and items start at 3.
    int32_t read = 3;
    Need(0, 3);
    uint32_t control = (in_[1] << 8) | in_[2];
    int32_t bits = 16;
    while (read < length_) {
      // A new control word is loaded only while input remains, and an item must follow it: a block
      // that ends right after one raises.
      if (bits == 0) {
        Need(read, 2);
        control = (in_[read] << 8) | in_[read + 1];
        read += 2;
        bits = 16;
      }
      // The control word is used from its top bit down, a set bit for a copy or run and a clear
      // one for a literal byte.
      if (control & 0x8000) {
        read = CopyOrRun(read);
      } else {
        Need(read, 1);
        Emit(1);
        out_[written_++] = in_[read++];
      }
      control <<= 1;
      --bits;
    }
    return written_;
  }

 private:
  int32_t CopyOrRun(int32_t read) {
    Need(read, 2);
    // The bytes 12 34 (hex) give offset 0x12*16 + 3 = 291 and count 4 + 3 = 7. Copies are
    // therefore 3 to 18 bytes long and reach back at most 4095.
    const int32_t offset = in_[read] * 16 + (in_[read + 1] >> 4);
    // Offset 0 would be meaningless for a copy, so it marks a run: 00 01 02 41 (hex) writes 256 +
    // 2 + 16 = 274 bytes of 0x41.
    if (offset == 0) {
      Need(read, 4);
      const int32_t count = in_[read + 1] * 256 + in_[read + 2] + 16;
      Emit(count);
      std::memset(out_ + written_, in_[read + 3], static_cast<std::size_t>(count));
      written_ += count;
      return read + 4;
    }
    const int32_t count = (in_[read + 1] & 15) + 3;
    if (offset > written_) codec_.Error("Decompress", "A copy reaches before the block's start");
    Emit(count);
    // One byte at a time: an overlapping copy repeats what it has just made.
    for (int32_t i = 0; i < count; ++i, ++written_) out_[written_] = out_[written_ - offset];
    return read + 2;
  }
  // The callers touch the bytes straight after this test and Emit's, so Error has to raise and not
  // return.
  void Need(int32_t at, int32_t count) const {
    if (at + count > length_) codec_.Error("Decompress", "An item reads past the block's end");
  }
  void Emit(int32_t count) const {
    if (written_ + count > limit_) {
      codec_.Error("Decompress", "The block decodes to more bytes than it declares");
    }
  }

  const TCompression& codec_;
  const uint8_t* in_;
  int32_t length_;
  uint8_t* out_;
  int32_t limit_;
  int32_t written_ = 0;
};

}  // namespace

int32_t TLZRW1Compression::Decompress(const uint8_t* source, uint8_t* target, int32_t length,
                                      int32_t limit) {
  // No payload, so nothing is decoded; Restore raises if the block declared any bytes.
  if (length <= 1) return 0;
  // Caps the output at BlockSize even when the caller allows more.
  limit = std::min(limit, BlockSize());
  if (source[0] == kLZRW1Stored) {
    if (length - 1 > limit) Error("Decompress", "The block decodes to more bytes than it declares");
    std::memcpy(target, source + 1, static_cast<std::size_t>(length - 1));
    return length - 1;
  }
  return TLZRW1Decoder(*this, source, length, target, limit).Run();
}

TByteArrayHash::TByteArrayHash()
    : table_(std::make_unique<std::array<uint8_t, kSlots * kSlotSize>>()), slots_(table_->data()) {
  Clear();
}

// A slot is a length byte followed by the string, so zeros mean that every slot is empty.
void TByteArrayHash::Clear() { table_->fill(0); }

// Answers the slot that holds `text` or, failing that, the empty slot where it belongs; -1 only
// for an empty text. It probes the home slot, then 1, 3, 6 and so on beyond it.
int32_t TByteArrayHash::FindSlot(std::string_view text) const {
  if (text.empty()) return -1;
  int32_t slot = LZWHomeSlot(text);
  int32_t step = 1;
  // Triangular steps on a power-of-two table visit every slot, so a table
  // that is not full always yields an empty one.
  for (int32_t probes = 0; probes < kSlots; ++probes) {
    const std::string_view entry = GetEntry(slot);
    if (entry.empty() || entry == text) return slot;
    slot += step;
    // The step never exceeds kSlots, so one subtraction brings the slot back into range.
    if (slot > kSlots - 1) slot -= kSlots;
    ++step;
  }
  Error("FindSlot", "The string table is full");
  return -1;  // not reached
}

// A string already present is written over itself, so it keeps its slot and its code. An empty one
// is ignored, as length 0 marks a free slot.
void TByteArrayHash::Insert(std::string_view text) {
  if (text.empty()) return;
  if (text.size() > static_cast<std::size_t>(kLongest)) Error("Insert", "String too long");
  uint8_t* entry = &slots_[static_cast<std::size_t>(FindSlot(text)) * kSlotSize];
  entry[0] = static_cast<uint8_t>(text.size());
  std::memcpy(entry + 1, text.data(), text.size());
}

int32_t TByteArrayHash::IndexOf(std::string_view text) const {
  const int32_t slot = FindSlot(text);
  // FindSlot also answers free slots, which mean "not found" here.
  return slot >= 0 && !GetEntry(slot).empty() ? slot : -1;
}

// Copies the contents into this object's own array, so slots_ stays valid. `source` must be a
// TByteArrayHash.
void TByteArrayHash::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  *table_ = *static_cast<const TByteArrayHash*>(source)->table_;
}

TLZWCompression::TLZWCompression()
    : initial_(MakeRef<TByteArrayHash>()), working_(MakeRef<TByteArrayHash>()) {
  // Gives each single byte its code, 7 times its value, so "a" is 679. This table stays unchanged
  // as the starting point that Decompress copies for every block.
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    initial_->Insert(std::string_view(&c, 1));
  }
}

int32_t TLZWCompression::Decompress(const uint8_t* source, uint8_t* target, int32_t length,
                                    int32_t limit) {
  if (length % 2 != 0) Error("Decompress", "An LZW block has an odd length");
  limit = std::min(limit, BlockSize());
  working_->Assign(initial_.get());
  if (length == 0) return 0;
  int32_t written = 0;
  const auto emit = [&](std::string_view text) {
    // Tested before the copy, so nothing is written beyond `limit`.
    if (written + static_cast<int32_t>(text.size()) > limit) {
      Error("Decompress", "The block decodes to more bytes than it declares");
    }
    std::memcpy(target + written, text.data(), text.size());
    written += static_cast<int32_t>(text.size());
  };
  int32_t code = (source[0] << 8) | source[1];
  // Only single bytes are in the table at this point, so the first code must name one of them.
  if (working_->GetEntry(code).empty()) Error("Decompress", "An LZW code names an empty slot");
  emit(working_->GetEntry(code));
  char grown[TByteArrayHash::kSlotSize];
  // Each step writes the current string and then defines the previous one plus the current one's
  // first byte. After the codes 679 ("a") and 686 ("b"), "ab" sits in slot 5481, and code 5481 may
  // follow.
  for (int32_t read = 2; read < length; read += 2) {
    const int32_t previous = code;
    code = (source[read] << 8) | source[read + 1];
    // Copied out: inserting may not move it, but the view must not alias
    // the slot being written.
    const std::string_view before = working_->GetEntry(previous);
    const auto size = static_cast<int32_t>(before.size());
    std::memcpy(grown, before.data(), before.size());
    const std::string_view current = working_->GetEntry(code);
    if (current.empty()) {
      // The code of the string being defined in this very step.
      if (size >= TByteArrayHash::kLongest) {
        Error("Decompress", "An LZW code names an empty slot");
      }
      // That string must be the previous one plus its own first byte: after "a", code 5432 (679 +
      // 97*49) stands for "aa".
      grown[size] = grown[0];
      const std::string_view made(grown, static_cast<std::size_t>(size + 1));
      emit(made);
      working_->Insert(made);
      continue;
    }
    emit(current);
    // A string of kLongest bytes is not extended, since the longer one would not fit a slot.
    if (size < TByteArrayHash::kLongest) {
      grown[size] = current[0];
      working_->Insert(std::string_view(grown, static_cast<std::size_t>(size + 1)));
    }
  }
  return written;
}

TRef<TCompression> MakeCompression(int32_t kind) {
  if (kind == 0) return MakeRef<TLZRW1Compression>();
  if (kind == 1) return MakeRef<TLZWCompression>();
  // Raises instead of returning null, so CreateKind can use the result untested.
  throw ECompression("MakeCompression", "Unknown compression kind " + std::to_string(kind));
}
