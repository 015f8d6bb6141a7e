#include "model/storage/RecordDeflaters.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kLitLen = 286;     // literal/length symbols deflate defines
constexpr int kDistances = 30;   // distance symbols
constexpr int kMaxBits = 15;     // longest code deflate allows
constexpr int kEndOfBlock = 256;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr std::size_t kMaxStored = 65535;  // bytes of one stored block

// The length symbols of deflate (RFC 1951 3.2.5), by match length.
struct TLengthTable {
  uint16_t symbol[kMaxMatch + 1] = {};
  uint8_t extra_bits[kMaxMatch + 1] = {};
  uint16_t extra[kMaxMatch + 1] = {};

  constexpr TLengthTable() {
    constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int code = 0; code < 29; ++code) {
      const int last = code == 28 ? kMaxMatch : std::min(kBase[code] + (1 << kExtra[code]) - 1, 257);
      for (int length = kBase[code]; length <= last; ++length) {
        symbol[length] = static_cast<uint16_t>(257 + code);
        extra_bits[length] = static_cast<uint8_t>(kExtra[code]);
        extra[length] = static_cast<uint16_t>(length - kBase[code]);
      }
    }
  }
};
constexpr TLengthTable kLengths;

// The distance code of `distance` (1 .. 32768), its extra bits' value and count.
void DistanceCode(int32_t distance, int& code, uint32_t& extra, int& extra_bits) {
  int base = 1;
  for (code = 0; code < kDistances; ++code) {
    extra_bits = code < 4 ? 0 : code / 2 - 1;
    if (distance < base + (1 << extra_bits)) break;
    base += 1 << extra_bits;
  }
  extra = static_cast<uint32_t>(distance - base);
}

// Huffman code lengths of at most kMaxBits for the frequencies; symbols of
// frequency 0 get none. At least two symbols get a code, so that the code
// is complete (a lone symbol has no complete code of its own). When the
// longest code is too long, the frequencies are halved and it is built again.
// The two-queue construction over the symbols sorted by frequency: merged
// nodes come out in rising weight, so no heap is needed.
void CodeLengths(const uint32_t* freq, int n, uint8_t* lengths) {
  uint32_t f[kLitLen];
  std::copy(freq, freq + n, f);
  int given = 0;
  for (int s = 0; s < n && given < 2; ++s) {
    if (f[s] == 0) continue;
    ++given;
  }
  for (int s = 0; s < n && given < 2; ++s) {
    if (f[s] != 0) continue;
    f[s] = 1;
    ++given;
  }
  for (;;) {
    std::fill(lengths, lengths + n, 0);
    uint16_t symbols[kLitLen];
    int used = 0;
    for (int s = 0; s < n; ++s) {
      if (f[s] != 0) symbols[used++] = static_cast<uint16_t>(s);
    }
    // By frequency, then symbol: one order whatever the sort (and no
    // buffer of a stable sort's, which would be an allocation a block).
    std::sort(symbols, symbols + used,
              [&](uint16_t a, uint16_t b) { return f[a] != f[b] ? f[a] < f[b] : a < b; });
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

uint32_t Reversed(uint32_t value, int bits) {
  uint32_t reversed = 0;
  for (int i = 0; i < bits; ++i) reversed |= ((value >> i) & 1u) << (bits - 1 - i);
  return reversed;
}

// Canonical codes of the lengths, bit-reversed for writing from the low bit.
void Codes(const uint8_t* lengths, int n, uint16_t* codes) {
  int count[kMaxBits + 1] = {};
  for (int s = 0; s < n; ++s) ++count[lengths[s]];
  count[0] = 0;
  int next[kMaxBits + 1] = {};
  int code = 0;
  for (int bits = 1; bits <= kMaxBits; ++bits) {
    code = (code + count[bits - 1]) << 1;
    next[bits] = code;
  }
  for (int s = 0; s < n; ++s) {
    if (lengths[s] == 0) continue;
    codes[s] = static_cast<uint16_t>(Reversed(static_cast<uint32_t>(next[lengths[s]]++), lengths[s]));
  }
}

[[gnu::always_inline]] inline int Common(const uint8_t* a, const uint8_t* b, int limit) {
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

// The bytes compared in one step, and the bytes of the fast road's masks.
constexpr std::size_t kWindow = 32;
constexpr std::size_t kSpan = 2 * kWindow;

// Bit i set where a[i] == b[i], for i < kWindow.
[[gnu::always_inline]] inline uint32_t SameBytes(const uint8_t* a, const uint8_t* b) {
#if defined(__SSE2__)
  const auto load = [](const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  const auto same = [&](int from) {
    const __m128i equal = _mm_cmpeq_epi8(load(a + from), load(b + from));
    return static_cast<uint32_t>(_mm_movemask_epi8(equal));
  };
  return same(0) | same(16) << 16;
#else
  uint32_t same = 0;
  for (std::size_t i = 0; i < kWindow; ++i) same |= static_cast<uint32_t>(a[i] == b[i]) << i;
  return same;
#endif
}

// The kWindow bytes at `from` as literal tokens at `to`.
[[gnu::always_inline]] inline void WidenLiterals(const uint8_t* from, uint16_t* to) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int half = 0; half < 2; ++half) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * half));
    uint16_t* at = to + 16 * half;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), _mm_unpackhi_epi8(bytes, zero));
  }
#else
  for (std::size_t i = 0; i < kWindow; ++i) to[i] = from[i];
#endif
}

}  // namespace

// A bit writer from the low bit, as deflate packs its codes. Whole bytes go
// out at once: each Put stores eight bytes, so the memory needs eight bytes
// of room past the last whole byte.
struct TRecordDeflater::TBits {
  uint8_t* at;
  uint64_t bits = 0;
  int count = 0;  // bits held, 0 .. 7 between calls

  // Up to 57 bits.
  void Put(uint64_t value, int n) {
    bits |= value << count;
    count += n;
    std::memcpy(at, &bits, 8);
    at += count >> 3;
    bits = count >= 64 ? 0 : bits >> (count & ~7);
    count &= 7;
  }
  // To the next byte boundary.
  void Align() {
    if (count > 0) *at++ = static_cast<uint8_t>(bits);
    bits = 0;
    count = 0;
  }
};

namespace {

// The bits of `n` bytes in stored blocks written from a position `count`
// bits into a byte.
uint64_t StoredBits(std::size_t n, int count) {
  uint64_t bits = 0;
  do {
    const std::size_t length = std::min(n, kMaxStored);
    bits += static_cast<uint64_t>((count + 3 + 7) / 8 * 8 - count) + 32 + 8 * length;
    count = 0;
    n -= length;
  } while (n > 0);
  return bits;
}

}  // namespace

TRecordDeflater::TRecordDeflater(int32_t record) : record_(record) {
  if (record < 1 || record > 16384) throw std::invalid_argument("record of 1 .. 16384 bytes");
  DistanceCode(record, near_code_, near_extra_, near_extra_bits_);
  DistanceCode(2 * record, far_code_, far_extra_, far_extra_bits_);
  pair_tokens_ = 2 * (kMaxBits + 5 + 1 + far_extra_bits_) <= 57;
}

std::size_t TRecordDeflater::StoredBound(std::size_t count) {
  std::size_t bound = 2 + 4;
  std::size_t start = 0;
  do {
    const std::size_t n = std::min(count - start, static_cast<std::size_t>(kChunk));
    bound += n + 5 * std::max<std::size_t>(1, (n + kMaxStored - 1) / kMaxStored);
    start += n;
  } while (start < count);
  return bound;
}

std::size_t TRecordDeflater::Compress(const uint8_t* data, std::size_t count,
                                      std::vector<uint8_t>& out) {
  // Room for the stored form, which no stream is longer than, and the
  // writer's eight bytes.
  const std::size_t room = StoredBound(count) + 8;
  if (out.size() < room) out.resize(room);
  TBits bits{out.data()};
  bits.Put(0x0178, 16);  // zlib: deflate, 32 KB window, no dictionary
  std::size_t start = 0;
  do {
    const std::size_t end = std::min(count, start + static_cast<std::size_t>(kChunk));
    const bool last = end == count;
    bool dynamic = false;
    if (end > start) {
      Tokenize(data, start, end);
      dynamic = PlanDynamic() <= StoredBits(end - start, bits.count);
    }
    if (dynamic) {
      WriteDynamic(bits, last);
    } else {
      std::size_t at = start;
      do {
        const std::size_t length = std::min(end - at, kMaxStored);
        bits.Put(last && at + length == end ? 1 : 0, 3);  // stored block
        bits.Align();
        bits.Put(length | (~length & 0xFFFF) << 16, 32);
        if (length > 0) std::memcpy(bits.at, data + at, length);
        bits.at += length;
        at += length;
      } while (at < end);
    }
    start = end;
  } while (start < count);
  bits.Align();
  const uint32_t adler = libdeflate_adler32(1, data, count);
  for (int shift = 24; shift >= 0; shift -= 8) *bits.at++ = static_cast<uint8_t>(adler >> shift);
  return static_cast<std::size_t>(bits.at - out.data());
}

// A token: a literal byte (0..255), or a match of a length one record back
// (kMatchTokens + 2 * length) or two (one more). Where either record has
// three bytes alike, the longer of their matches is taken, the record
// before when they are as long: a field that changes back and forth
// between two values is then matched whole with the record that had it.
void TRecordDeflater::Tokenize(const uint8_t* data, std::size_t start, std::size_t end) {
  // Room for a window of literals written whole past the last token.
  if (tokens_.size() < end - start + kSpan) tokens_.resize(end - start + kSpan);
  uint16_t* token = tokens_.data();
  const std::size_t near = static_cast<std::size_t>(record_);
  const std::size_t far = 2 * near;
  std::size_t p = start;
  while (p < end) {
    // The literals are read a window on from any place in the span: the
    // span road stays that far from the end.
    if (p >= far && end - p >= kSpan + kWindow) {
      // A span against the two records before at once: bit i of each mask
      // tells of the byte i places on, whatever token it falls in, so the
      // tokens of the span are read off the masks without another load.
      // Literals up to the first place where either record has three bytes
      // alike (a window of them written, the token pointer moved past those
      // that are), then the longer match there. The same tokens as byte by
      // byte below.
      const uint64_t same_near = SameBytes(data + p, data + p - near) |
                                 uint64_t{SameBytes(data + p + kWindow, data + p + kWindow - near)}
                                     << kWindow;
      const uint64_t same_far = SameBytes(data + p, data + p - far) |
                                uint64_t{SameBytes(data + p + kWindow, data + p + kWindow - far)}
                                    << kWindow;
      // Three alike from bit i on; the last two bits cannot tell.
      const uint64_t either = (same_near & same_near >> 1 & same_near >> 2) |
                              (same_far & same_far >> 1 & same_far >> 2);
      constexpr int kSure = static_cast<int>(kSpan) - 2;
      int at = 0;  // bit of p
      for (;;) {
        const uint64_t ahead = either >> at;
        const int run = ahead == 0 ? kSure - at : __builtin_ctzll(ahead);
        WidenLiterals(data + p, token);
        if (run > static_cast<int>(kWindow)) WidenLiterals(data + p + kWindow, token + kWindow);
        token += run;
        p += static_cast<std::size_t>(run);
        at += run;
        if (ahead == 0) break;
        // The longer match, one record back when they are alike; each as
        // far as the span tells, then on past it.
        const int to_end = static_cast<int>(kSpan) - at;
        const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, end - p)) - to_end;
        const uint64_t differ_near = ~same_near >> at;
        const uint64_t differ_far = ~same_far >> at;
        int near_length = differ_near == 0 ? to_end : __builtin_ctzll(differ_near);
        int far_length = differ_far == 0 ? to_end : __builtin_ctzll(differ_far);
        if (near_length == to_end)
          near_length += Common(data + p + to_end, data + p + to_end - near, limit);
        if (far_length == to_end)
          far_length += Common(data + p + to_end, data + p + to_end - far, limit);
        const unsigned which = far_length > near_length ? 1u : 0u;
        const int length = which ? far_length : near_length;
        *token++ = static_cast<uint16_t>(kMatchTokens + 2 * length + which);
        p += static_cast<std::size_t>(length);
        at += length;
        if (at >= kSure) break;
      }
      continue;
    }
    const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, end - p));
    const int near_length = p >= near ? Common(data + p, data + p - near, limit) : 0;
    const int far_length = p >= far ? Common(data + p, data + p - far, limit) : 0;
    const unsigned which = far_length > near_length ? 1u : 0u;
    const int length = which ? far_length : near_length;
    if (length >= kMinMatch) {
      *token++ = static_cast<uint16_t>(kMatchTokens + 2 * length + which);
      p += static_cast<std::size_t>(length);
    } else {
      *token++ = data[p];
      ++p;
    }
  }
  token_count_ = static_cast<std::size_t>(token - tokens_.data());
  CountSymbols();
}

// The symbols' frequencies and the matches' bits beside them, from a count
// of each token.
void TRecordDeflater::CountSymbols() {
  std::fill(std::begin(token_freq_), std::end(token_freq_), 0u);
  for (std::size_t i = 0; i < token_count_; ++i) ++token_freq_[tokens_[i]];
  std::copy(token_freq_, token_freq_ + kMatchTokens, freq_);
  std::fill(freq_ + kMatchTokens, std::end(freq_), 0u);
  match_extra_bits_ = 0;
  for (int length = kMinMatch; length <= kMaxMatch; ++length) {
    const uint32_t near = token_freq_[kMatchTokens + 2 * length];
    const uint32_t far = token_freq_[kMatchTokens + 2 * length + 1];
    freq_[kLengths.symbol[length]] += near + far;
    match_extra_bits_ += uint64_t{near} * (kLengths.extra_bits[length] + 1u + near_extra_bits_) +
                         uint64_t{far} * (kLengths.extra_bits[length] + 1u + far_extra_bits_);
  }
  ++freq_[kEndOfBlock];
}

uint64_t TRecordDeflater::PlanDynamic() {
  CodeLengths(freq_, kLitLen, lit_lengths_);
  Codes(lit_lengths_, kLitLen, lit_codes_);
  lit_count_ = kLitLen;
  while (lit_count_ > 257 && lit_lengths_[lit_count_ - 1] == 0) --lit_count_;
  // The block's header, the two distance codes' lengths among them.
  uint64_t size = 3 + 5 + 5 + 4 + 19 * 3 + 4 * static_cast<uint64_t>(lit_count_ + far_code_ + 1);
  for (int s = 0; s < kLitLen; ++s) size += uint64_t{freq_[s]} * lit_lengths_[s];
  return size + match_extra_bits_;
}

void TRecordDeflater::WriteDynamic(TBits& bits, bool last) {
  const uint8_t* lit_lengths = lit_lengths_;
  const uint16_t* lit_codes = lit_codes_;
  const int lit_count = lit_count_;
  // Two distance codes of one bit each: a complete code.
  uint8_t dist_lengths[kDistances] = {};
  dist_lengths[near_code_] = 1;
  dist_lengths[far_code_] = 1;
  uint16_t dist_codes[kDistances] = {};
  Codes(dist_lengths, kDistances, dist_codes);
  const int dist_count = far_code_ + 1;

  bits.Put(last ? 1 : 0, 1);
  bits.Put(2, 2);  // dynamic Huffman codes
  bits.Put(static_cast<uint64_t>(lit_count - 257), 5);
  bits.Put(static_cast<uint64_t>(dist_count - 1), 5);
  bits.Put(19 - 4, 4);
  // The code-length code: lengths 0..15 four bits each (symbol s is code
  // s), the repeat symbols 16..18 unused.
  static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  for (int symbol : kOrder) bits.Put(symbol <= 15 ? 4 : 0, 3);
  for (int s = 0; s < lit_count; ++s) bits.Put(Reversed(lit_lengths[s], 4), 4);
  for (int s = 0; s < dist_count; ++s) bits.Put(Reversed(dist_lengths[s], 4), 4);

  // Each token's bits at once, without a branch between literals and
  // matches: a literal's code, or a match's length code and extra bits, then
  // its distance's code and extra bits.
  for (int literal = 0; literal < 256; ++literal) {
    token_bits_[literal] = lit_codes[literal];
    token_count_bits_[literal] = lit_lengths[literal];
  }
  for (int length = kMinMatch; length <= kMaxMatch; ++length) {
    const int symbol = kLengths.symbol[length];
    const int count = lit_lengths[symbol] + kLengths.extra_bits[length];
    const uint64_t head = lit_codes[symbol] | uint64_t{kLengths.extra[length]} << lit_lengths[symbol];
    const int near = kMatchTokens + 2 * length;
    token_bits_[near] = head | uint64_t{dist_codes[near_code_] | near_extra_ << 1} << count;
    token_count_bits_[near] = static_cast<uint8_t>(count + 1 + near_extra_bits_);
    token_bits_[near + 1] = head | uint64_t{dist_codes[far_code_] | far_extra_ << 1} << count;
    token_count_bits_[near + 1] = static_cast<uint8_t>(count + 1 + far_extra_bits_);
  }
  // The writer kept in registers: through the caller's reference, each
  // Put's bytes could be its own fields, and every Put would store and
  // load them again.
  // Nor are the tokens' place and count read again after each Put.
  TBits out = bits;
  const uint16_t* tokens = tokens_.data();
  const std::size_t count = token_count_;
  const uint64_t* token_bits = token_bits_;
  const uint8_t* token_count_bits = token_count_bits_;
  std::size_t i = 0;
  if (pair_tokens_) {
    // Two tokens a Put: each has at most 21 bits beside its distance's
    // extra bits, so two fit in the writer's 57.
    for (; i + 2 <= count; i += 2) {
      const uint16_t first = tokens[i];
      const uint16_t second = tokens[i + 1];
      out.Put(token_bits[first] | token_bits[second] << token_count_bits[first],
              token_count_bits[first] + token_count_bits[second]);
    }
  }
  for (; i < count; ++i) out.Put(token_bits[tokens[i]], token_count_bits[tokens[i]]);
  bits = out;
  bits.Put(lit_codes[kEndOfBlock], lit_lengths[kEndOfBlock]);
}
