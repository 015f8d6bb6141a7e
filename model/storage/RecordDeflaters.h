#pragma once

// TRecordDeflater: a deflate encoder for data made of fixed-size records,
// such as a hit store's blocks of 84-byte hits. It writes one standard zlib
// stream (RFC 1950 around RFC 1951 deflate), which any inflater reads, but
// looks for matches only one and two records back, where consecutive hits
// repeat most of their bytes (the same day, user, site and agent indexes),
// instead of searching a window as a general deflate does. On the hit
// stores of a generated import it makes slightly fewer bytes than
// libdeflate's fastest level in about a quarter of its time (Compressed.h).
//
// Stream form:
//   zlib header 78 01, then per chunk of at most kChunk input bytes either
//   one dynamic-Huffman block (distance codes only for one and two records
//   back) or, when that would be larger, stored blocks of at most 65535
//   bytes; the last block is final; then the Adler-32 of the input, big-endian.
//
// Any input (empty, shorter than a record, not a multiple of it, without
// repetition) gives a valid stream of at most StoredBound(count) bytes.
// An object keeps its buffers between calls; one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

class TRecordDeflater {
 public:
  // Input bytes per deflate block: a store's largest block is one.
  static constexpr int32_t kChunk = 262144;

  // Records of `record` bytes, 1 .. 16384 (two records back stays within
  // deflate's 32 KB window).
  explicit TRecordDeflater(int32_t record = 84);

  // Writes the zlib stream of `count` bytes at `data` to the start of
  // `out` (grown to StoredBound(count) + 8 as needed, never shrunk);
  // answers its length.
  std::size_t Compress(const uint8_t* data, std::size_t count, std::vector<uint8_t>& out);

  // The longest stream Compress makes of `count` bytes: the stored form.
  static std::size_t StoredBound(std::size_t count);

 private:
  struct TBits;
  // Matches and literals of [start, end) (earlier bytes may be matched),
  // with the frequencies of their symbols.
  void Tokenize(const uint8_t* data, std::size_t start, std::size_t end);
  // Those frequencies and the matches' extra bits, from the tokens.
  void CountSymbols();
  // The codes of the tokens' block; answers its size in bits.
  uint64_t PlanDynamic();
  // That block, as planned.
  void WriteDynamic(TBits& bits, bool last);

  int32_t record_;
  // The distance codes of one and two records back, their extra bits'
  // values and counts.
  int near_code_ = 0, far_code_ = 0;
  uint32_t near_extra_ = 0, far_extra_ = 0;
  int near_extra_bits_ = 0, far_extra_bits_ = 0;
  // Whether two tokens' bits fit in one write (distances short enough).
  bool pair_tokens_ = false;
  // Tokens below 256 are literals; kMatchTokens + 2 * length (+ 1 two
  // records back) matches.
  static constexpr int kMatchTokens = 256;
  static constexpr int kTokens = kMatchTokens + 2 * 258 + 2;
  std::vector<uint16_t> tokens_;
  std::size_t token_count_ = 0;
  uint32_t freq_[286] = {};
  uint32_t token_freq_[kTokens] = {};  // occurrences of each token
  uint64_t match_extra_bits_ = 0;      // the tokens' bits beside their symbols' codes
  uint8_t lit_lengths_[286] = {};
  uint16_t lit_codes_[286] = {};
  int lit_count_ = 286;
  // Each token's code bits and their count, for the block being written.
  uint64_t token_bits_[kTokens] = {};
  uint8_t token_count_bits_[kTokens] = {};
};
