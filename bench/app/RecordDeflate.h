#pragma once

// A trial encoder, for measuring only: it writes a standard zlib stream
// (RFC 1950, one dynamic-Huffman deflate block) of a day store's block, but
// finds its matches only against the record before and the one before that
// (84 and 168 bytes back), the redundancy the hit records mostly have,
// instead of searching a window as a general deflate does. Its question:
// does a record-aware encoder deflate a block twice as fast as libdeflate's
// level 1 for no more bytes? Nothing of the program writes with it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <libdeflate.h>

namespace record_deflate {

class TRecordDeflater {
 public:
  static constexpr int kRecord = 84;

  TRecordDeflater() { MakeLengthTable(); }

  // The length of the zlib stream of `count` bytes at `data`, which Output
  // holds until the next call.
  int32_t Compress(const uint8_t* data, int32_t count) {
    Tokenize(data, count);
    const std::size_t bound = static_cast<std::size_t>(count) * 2 + 1024;
    if (out_.size() < bound) out_.resize(bound);
    at_ = out_.data();
    bits_ = 0;
    bit_count_ = 0;
    *at_++ = 0x78;
    *at_++ = 0x01;
    WriteBlock();
    Flush();
    const uint32_t adler = libdeflate_adler32(1, data, static_cast<std::size_t>(count));
    for (int shift = 24; shift >= 0; shift -= 8) *at_++ = static_cast<uint8_t>(adler >> shift);
    return static_cast<int32_t>(at_ - out_.data());
  }
  const uint8_t* Output() const { return out_.data(); }

 private:
  static constexpr int kLitLen = 286;
  static constexpr int kDistances = 30;
  static constexpr int kMaxBits = 15;
  // Distance 84 is code 12 (65..96, 5 extra bits), 168 is code 14
  // (129..192, 6 extra bits): both get one bit.
  static constexpr int kNearCode = 12;
  static constexpr int kFarCode = 14;

  // A token: a literal byte, or a match (bit 16) of a length (bits 1..9)
  // whose bit 0 says 168 bytes back instead of 84.
  void Tokenize(const uint8_t* data, int32_t count) {
    tokens_.resize(static_cast<std::size_t>(count) + 1);
    std::fill(std::begin(freq_), std::end(freq_), 0u);
    uint32_t* token = tokens_.data();
    int32_t p = 0;
    while (p < count) {
      int length = 0;
      bool far = false;
      if (p >= kRecord && data[p] == data[p - kRecord]) {
        length = Common(data + p, data + p - kRecord, std::min(258, count - p));
      }
      if (length < 3 && p >= 2 * kRecord && data[p] == data[p - 2 * kRecord]) {
        length = Common(data + p, data + p - 2 * kRecord, std::min(258, count - p));
        far = true;
      }
      if (length >= 3) {
        *token++ = 0x10000u | static_cast<uint32_t>(length) << 1 | (far ? 1u : 0u);
        ++freq_[length_symbol_[length]];
        p += length;
      } else {
        *token++ = data[p];
        ++freq_[data[p]];
        ++p;
      }
    }
    token_count_ = static_cast<std::size_t>(token - tokens_.data());
    ++freq_[256];
  }

  static int Common(const uint8_t* a, const uint8_t* b, int limit) {
    int n = 0;
    while (n + 8 <= limit) {
      uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) return n + (__builtin_ctzll(x ^ y) >> 3);
      n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
  }

  void MakeLengthTable() {
    static constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int code = 0; code < 29; ++code) {
      const int last = code == 28 ? 258 : kBase[code] + (1 << kExtra[code]) - 1;
      for (int length = kBase[code]; length <= last && length <= 258; ++length) {
        if (code == 27 && length == 258) break;  // 258 has its own code
        length_symbol_[length] = static_cast<uint16_t>(257 + code);
        length_extra_[length] = static_cast<uint8_t>(kExtra[code]);
        length_value_[length] = static_cast<uint16_t>(length - kBase[code]);
      }
    }
  }

  // Huffman code lengths of at most kMaxBits for the frequencies (symbols
  // of frequency 0 get none); frequencies are halved until the code fits.
  // The two-queue construction over the symbols sorted by frequency: the
  // merged nodes come out in rising weight, so no heap is needed.
  static void CodeLengths(const uint32_t* freq, int n, uint8_t* lengths) {
    uint32_t f[kLitLen];
    std::copy(freq, freq + n, f);
    for (;;) {
      std::fill(lengths, lengths + n, 0);
      uint16_t symbols[kLitLen];
      int used = 0;
      for (int s = 0; s < n; ++s) {
        if (f[s] != 0) symbols[used++] = static_cast<uint16_t>(s);
      }
      if (used <= 1) {
        if (used == 1) lengths[symbols[0]] = 1;
        return;
      }
      std::sort(symbols, symbols + used, [&](uint16_t a, uint16_t b) { return f[a] < f[b]; });
      // Nodes 0..used-1 are the leaves in that order, used.. the merged ones.
      uint64_t weight[2 * kLitLen];
      int parent[2 * kLitLen];
      for (int i = 0; i < used; ++i) weight[i] = f[symbols[i]];
      int leaf = 0, merged = used, next = used;
      const auto take = [&] {
        if (leaf < used && (merged == next || weight[leaf] <= weight[merged])) return leaf++;
        return merged++;
      };
      while (next < 2 * used - 1) {
        const int a = take();
        const int b = take();
        weight[next] = weight[a] + weight[b];
        parent[a] = parent[b] = next;
        ++next;
      }
      // Depths from the root down: a parent always has a higher number.
      uint8_t depth[2 * kLitLen];
      depth[next - 1] = 0;
      int longest = 0;
      for (int node = next - 2; node >= 0; --node) {
        depth[node] = static_cast<uint8_t>(depth[parent[node]] + 1);
        if (node < used) longest = std::max<int>(longest, depth[node]);
      }
      if (longest <= kMaxBits) {
        for (int i = 0; i < used; ++i) lengths[symbols[i]] = depth[i];
        return;
      }
      for (int s = 0; s < n; ++s) f[s] = f[s] == 0 ? 0 : (f[s] + 1) / 2;
    }
  }

  // Canonical codes, bit-reversed for writing from the low bit.
  static void Codes(const uint8_t* lengths, int n, uint16_t* codes) {
    int count[kMaxBits + 1] = {};
    for (int s = 0; s < n; ++s) ++count[lengths[s]];
    count[0] = 0;
    int next[kMaxBits + 2] = {};
    int code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
      code = (code + count[bits - 1]) << 1;
      next[bits] = code;
    }
    for (int s = 0; s < n; ++s) {
      const int length = lengths[s];
      if (length == 0) continue;
      uint32_t value = static_cast<uint32_t>(next[length]++);
      uint32_t reversed = 0;
      for (int i = 0; i < length; ++i) reversed |= ((value >> i) & 1u) << (length - 1 - i);
      codes[s] = static_cast<uint16_t>(reversed);
    }
  }

  // Up to 32 bits; whole bytes go out at once, without a branch.
  void Put(uint32_t value, int count) {
    bits_ |= static_cast<uint64_t>(value) << bit_count_;
    bit_count_ += count;
    std::memcpy(at_, &bits_, 8);
    at_ += bit_count_ >> 3;
    bits_ >>= bit_count_ & ~7;
    bit_count_ &= 7;
  }
  void Flush() {
    if (bit_count_ > 0) *at_++ = static_cast<uint8_t>(bits_);
    bit_count_ = 0;
    bits_ = 0;
  }

  void WriteBlock() {
    uint8_t lit_lengths[kLitLen];
    CodeLengths(freq_, kLitLen, lit_lengths);
    uint16_t lit_codes[kLitLen] = {};
    Codes(lit_lengths, kLitLen, lit_codes);
    uint8_t dist_lengths[kDistances] = {};
    dist_lengths[kNearCode] = 1;
    dist_lengths[kFarCode] = 1;
    uint16_t dist_codes[kDistances] = {};
    Codes(dist_lengths, kDistances, dist_codes);

    Put(1, 1);  // the final block
    Put(2, 2);  // dynamic Huffman codes
    Put(kLitLen - 257, 5);
    Put(kDistances - 1, 5);
    Put(19 - 4, 4);
    // The code-length code: symbols 0..15 four bits each, 16..18 unused.
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (int symbol : kOrder) Put(symbol <= 15 ? 4 : 0, 3);
    // Its canonical code: symbol s is s, four bits, bit-reversed.
    const auto put_length = [&](int length) {
      uint32_t reversed = 0;
      for (int i = 0; i < 4; ++i) reversed |= ((static_cast<uint32_t>(length) >> i) & 1u) << (3 - i);
      Put(reversed, 4);
    };
    for (int s = 0; s < kLitLen; ++s) put_length(lit_lengths[s]);
    for (int s = 0; s < kDistances; ++s) put_length(dist_lengths[s]);

    // Each match's bits at once: its length's code and extra bits, then
    // its distance's code and extra bits, by length and distance.
    for (int length = 3; length <= 258; ++length) {
      const int symbol = length_symbol_[length];
      uint32_t bits = lit_codes[symbol];
      int count = lit_lengths[symbol];
      bits |= static_cast<uint32_t>(length_value_[length]) << count;
      count += length_extra_[length];
      match_bits_[length][0] = bits | (dist_codes[kNearCode] | (kRecord - 65) << 1) << count;
      match_count_[length][0] = static_cast<uint8_t>(count + 1 + 5);
      match_bits_[length][1] = bits | (dist_codes[kFarCode] | (2 * kRecord - 129) << 1) << count;
      match_count_[length][1] = static_cast<uint8_t>(count + 1 + 6);
    }
    for (std::size_t i = 0; i < token_count_; ++i) {
      const uint32_t token = tokens_[i];
      if (token < 0x10000u) {
        Put(lit_codes[token], lit_lengths[token]);
      } else {
        const uint32_t length = (token >> 1) & 0x1FF;
        Put(match_bits_[length][token & 1u], match_count_[length][token & 1u]);
      }
    }
    Put(lit_codes[256], lit_lengths[256]);
  }

  uint16_t length_symbol_[259] = {};
  uint8_t length_extra_[259] = {};
  uint16_t length_value_[259] = {};
  uint32_t freq_[kLitLen] = {};
  uint32_t match_bits_[259][2] = {};
  uint8_t match_count_[259][2] = {};
  std::vector<uint32_t> tokens_;
  std::size_t token_count_ = 0;
  std::vector<uint8_t> out_;
  uint8_t* at_ = nullptr;
  uint64_t bits_ = 0;
  int bit_count_ = 0;
};

}  // namespace record_deflate
