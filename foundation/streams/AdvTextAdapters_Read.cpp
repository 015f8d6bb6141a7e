// The line reader of TAdvTextAdapter: lines that lie whole in the block and
// need no conversion are handed out in place; every other line is assembled,
// character by character where it must be, in the line buffer.

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/streams/AdvTextAdapters.h"
#include "foundation/support/Utf8Characters.h"
#include "foundation/support/Windows1252.h"

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The high bit of each byte that stops a plain run: NUL, CR, LF or a byte
// above 127. A borrow can flag a byte after a true one, never before it, so
// the lowest flag (the first byte in memory) is always a true one.
inline uint64_t StopBits(uint64_t word) {
  auto zero_bits = [](uint64_t w) { return (w - kOnes) & ~w; };
  return (zero_bits(word) | zero_bits(word ^ (kOnes * '\r')) | zero_bits(word ^ (kOnes * '\n')) |
          word) &
         kHighBits;
}

inline bool IsStopByte(uint8_t c) { return c >= 0x80 || c == 0 || c == '\r' || c == '\n'; }

// The number of plain ASCII bytes (1..127 but CR and LF) from `p` on, looked
// at sixteen bytes at a time where the processor can, then eight.
std::size_t PlainRun(const uint8_t* p, const uint8_t* end) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  const uint8_t* q = p;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; end - q >= 16; q += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    // A byte above 127 carries its own high bit into the mask.
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, zero), _mm_cmpeq_epi8(bytes, cr)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), bytes));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops))) {
      return static_cast<std::size_t>(q - p) + static_cast<unsigned>(std::countr_zero(mask));
    }
  }
#endif
  while (end - q >= 8) {
    uint64_t word;
    std::memcpy(&word, q, sizeof word);
    if (const uint64_t stops = StopBits(word)) {
      return static_cast<std::size_t>(q - p) + (std::countr_zero(stops) >> 3);
    }
    q += 8;
  }
  while (q < end && !IsStopByte(*q)) ++q;
  return static_cast<std::size_t>(q - p);
}

// True when the bytes are plain ASCII and well-formed UTF-8 only, so that
// the line passes unchanged.
bool PassesUnchanged(const uint8_t* p, const uint8_t* end) {
  for (;;) {
    p += PlainRun(p, end);
    if (p == end) return true;
    if (*p < 0x80) return false;  // NUL or CR
    const int length = Utf8SequenceLength(p, end);
    if (length <= 0) return false;
    p += length;
  }
}

char* AppendWindows1252(char* out, uint8_t byte) {
  return AppendUtf8(out, Windows1252CodePoint(byte));
}

constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace

const char* TAdvTextAdapter::ReadLine() { return ReadLineView().data(); }

std::string_view TAdvTextAdapter::ReadLineView() {
  if (buffer_index_ >= buffer_count_) Restore();
  if (!TakeLineInPlace()) AssembleLine();
  return TrimmedLine();
}

std::string_view TAdvTextAdapter::TrimmedLine() const {
  const char* p = line_start_;
  const char* end = p + line_length_;
  if (trim_left_) {
    while (p < end && static_cast<uint8_t>(*p) - 1u < 32u) ++p;
  }
  return {p, static_cast<std::size_t>(end - p)};
}

bool TAdvTextAdapter::TakeLineInPlace() {
  if (encoding_ != kEncodingSingleByte) return false;
  uint8_t* start = read_buffer_.get() + buffer_index_;
  uint8_t* end = read_buffer_.get() + buffer_count_;
  // One pass finds the end of a plain ASCII line; any other line is looked
  // at again from where the plain bytes stop.
  uint8_t* stop = start + PlainRun(start, end);
  uint8_t* body_end;
  uint8_t* lf;
  if (stop < end && *stop == '\n') {
    body_end = lf = stop;
  } else if (end - stop >= 2 && stop[0] == '\r' && stop[1] == '\n') {
    body_end = stop;
    lf = stop + 1;
  } else {
    lf = stop == end
             ? nullptr
             : static_cast<uint8_t*>(std::memchr(stop, '\n', static_cast<std::size_t>(end - stop)));
    if (lf) {
      body_end = lf[-1] == '\r' ? lf - 1 : lf;
    } else {
      // The last line of the data, without a line end: it lies whole in
      // the block when nothing is left behind it, and the byte after the
      // block takes its terminator.
      if (start == end || !NothingBehindBlock()) return false;
      body_end = end;
      lf = end - 1;
    }
    if (!PassesUnchanged(stop, body_end)) return false;
  }
  if (body_end - start >= kMaxLineCharacters) return false;
  *body_end = 0;  // the line end is consumed: it becomes the terminator
  buffer_index_ = static_cast<int32_t>(lf + 1 - read_buffer_.get());
  line_start_ = reinterpret_cast<const char*>(start);
  line_length_ = static_cast<int32_t>(body_end - start);
  return true;
}

void TAdvTextAdapter::AssembleLine() {
  if (!line_buffer_) line_buffer_.reset(new char[kLineBufferSize]);
  TAssembly line{line_buffer_.get(), 0};
  bool data_ended = false;
  for (;;) {
    const uint8_t* p = read_buffer_.get() + buffer_index_;
    const uint8_t* end = read_buffer_.get() + buffer_count_;
    const TDecodeStop stop = encoding_ == kEncodingSingleByte
                                 ? DecodeSingleByte(p, end, data_ended, line)
                                 : DecodeUtf16(p, end, data_ended, line);
    buffer_index_ = static_cast<int32_t>(p - read_buffer_.get());
    if (stop != TDecodeStop::kNeedData || data_ended) {
      *line.out = 0;
      line_start_ = line_buffer_.get();
      line_length_ = static_cast<int32_t>(line.out - line_buffer_.get());
      if (stop == TDecodeStop::kTooLong) Error("ReadLine", "Line too long");
      return;
    }
    // The block is used up, or a character goes on past it.
    data_ended = !Refill();
  }
}

auto TAdvTextAdapter::DecodeSingleByte(const uint8_t*& p, const uint8_t* end, bool data_ended,
                                       TAssembly& line) const -> TDecodeStop {
  while (p < end) {
    const std::size_t run = std::min<std::size_t>(
        PlainRun(p, end), static_cast<std::size_t>(kMaxLineCharacters - line.characters));
    if (run > 0) {
      std::memcpy(line.out, p, run);
      line.out += run;
      p += run;
      line.characters += static_cast<int32_t>(run);
      if (line.characters >= kMaxLineCharacters) return TDecodeStop::kTooLong;
      continue;
    }
    const uint8_t c = *p;
    if (c == '\n') {
      ++p;
      return TDecodeStop::kLineEnd;
    }
    if (c == '\r') {
      if (end - p < 2 && !data_ended) return TDecodeStop::kNeedData;
      ++p;
      if (p < end && *p == '\n') {
        ++p;
        return TDecodeStop::kLineEnd;
      }
      if (!ignore_lone_cr_ || p == end) return TDecodeStop::kLineEnd;
      continue;  // a lone CR is dropped
    }
    if (c >= 0x80) {
      const int length = Utf8SequenceLength(p, end);
      if (length < 0 && !data_ended) return TDecodeStop::kNeedData;
      if (length > 0) {
        std::memcpy(line.out, p, static_cast<std::size_t>(length));
        line.out += length;
        p += length;
      } else {
        line.out = AppendWindows1252(line.out, c);
        ++p;
      }
    } else {
      ++p;  // NUL counts but is not stored
    }
    if (++line.characters >= kMaxLineCharacters) return TDecodeStop::kTooLong;
  }
  return TDecodeStop::kNeedData;
}

auto TAdvTextAdapter::DecodeUtf16(const uint8_t*& p, const uint8_t* end, bool data_ended,
                                  TAssembly& line) const -> TDecodeStop {
  const bool big_endian = encoding_ == kEncodingUtf16BE;
  auto unit = [big_endian](const uint8_t* q) -> uint32_t {
    return big_endian ? (uint32_t{q[0]} << 8 | q[1]) : (q[0] | uint32_t{q[1]} << 8);
  };
  while (end - p >= 2) {
    const uint32_t u = unit(p);
    if (u == '\n') {
      p += 2;
      return TDecodeStop::kLineEnd;
    }
    if (u == '\r') {
      if (end - p < 4 && !data_ended) return TDecodeStop::kNeedData;
      p += 2;
      if (end - p >= 2 && unit(p) == '\n') {
        p += 2;
        return TDecodeStop::kLineEnd;
      }
      if (!ignore_lone_cr_ || end - p < 2) return TDecodeStop::kLineEnd;
      continue;  // a lone CR is dropped
    }
    uint32_t code = u;
    int step = 2;
    if (u >= 0xD800 && u < 0xDC00) {
      if (end - p < 4) {
        if (!data_ended) return TDecodeStop::kNeedData;
        code = kReplacement;
      } else if (const uint32_t low = unit(p + 2); low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        step = 4;
      } else {
        code = kReplacement;
      }
    } else if (u >= 0xDC00 && u < 0xE000) {
      code = kReplacement;
    }
    if (code != 0) line.out = AppendUtf8(line.out, code);  // NUL counts but is not stored
    p += step;
    if (++line.characters >= kMaxLineCharacters) return TDecodeStop::kTooLong;
  }
  if (p < end) {
    // Half a character: the rest may come with the next block.
    if (!data_ended) return TDecodeStop::kNeedData;
    line.out = AppendUtf8(line.out, kReplacement);
    ++p;
    if (++line.characters >= kMaxLineCharacters) return TDecodeStop::kTooLong;
  }
  return TDecodeStop::kNeedData;
}
