#include "loader/formats/ApacheFormats.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// Where a line's blanks, double quotes and "[" stand, a bit per byte, found
// in one pass over the line: every token's end is then a bit scan, not a
// search of its own. Lines longer than kMaxBytes are searched byte by byte.
class TApacheStops {
 public:
  static constexpr unsigned kBlank = 1, kQuote = 2, kBracket = 4;
  static constexpr std::size_t kMaxBytes = 1024;

  explicit TApacheStops(std::string_view line) : size_(line.size()) {
    if (size_ > kMaxBytes) return;
    blocks_ = (size_ + 63) / 64;
    for (std::size_t block = 0; block < blocks_; ++block) {
      const std::size_t at = block * 64;
      const std::size_t count = std::min<std::size_t>(64, size_ - at);
      if (count == 64 || size_ < 64) {
        Mark(line.data() + at, count, block);
      } else {
        // The last block as the line's last 64 bytes, shifted down: no copy.
        Mark(line.data() + size_ - 64, 64, block);
        blanks_[block] >>= 64 - count;
        quotes_[block] >>= 64 - count;
        brackets_[block] >>= 64 - count;
      }
    }
  }

  bool Marked() const { return size_ <= kMaxBytes; }

  // The first byte of `kSet` at or after `from`; the line's size when none.
  template <unsigned kSet>
  std::size_t Find(std::size_t from) const {
    std::size_t block = from / 64;
    if (block >= blocks_) return size_;
    uint64_t bits = Bits<kSet>(block) & (~uint64_t{0} << (from % 64));
    while (bits == 0) {
      if (++block >= blocks_) return size_;
      bits = Bits<kSet>(block);
    }
    return block * 64 + static_cast<unsigned>(std::countr_zero(bits));
  }

 private:
  // The marks of one block of `count` (1 to 64) bytes; bits past the line's
  // end stay clear (a short block is copied out first, so no load passes
  // the line's end).
  void Mark(const char* p, std::size_t count, std::size_t block) {
    char tail[64];
    if (count < 64) {
      std::memcpy(tail, p, count);
      std::memset(tail + count, 0, 64 - count);
      p = tail;
    }
    uint64_t blanks = 0, quotes = 0, brackets = 0;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i bracket = _mm_set1_epi8('[');
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
      const auto bits = [&](__m128i wanted) {
        return static_cast<uint64_t>(
                   static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
               << (16 * part);
      };
      blanks |= bits(blank);
      quotes |= bits(quote);
      brackets |= bits(bracket);
    }
#else
    for (std::size_t i = 0; i < 64; ++i) {
      blanks |= uint64_t{p[i] == ' '} << i;
      quotes |= uint64_t{p[i] == '"'} << i;
      brackets |= uint64_t{p[i] == '['} << i;
    }
#endif
    blanks_[block] = blanks;
    quotes_[block] = quotes;
    brackets_[block] = brackets;
  }

  template <unsigned kSet>
  uint64_t Bits(std::size_t block) const {
    return ((kSet & kBlank) ? blanks_[block] : 0) | ((kSet & kQuote) ? quotes_[block] : 0) |
           ((kSet & kBracket) ? brackets_[block] : 0);
  }

  static constexpr std::size_t kMaxBlocks = kMaxBytes / 64;
  std::size_t size_;
  std::size_t blocks_ = 0;
  uint64_t blanks_[kMaxBlocks];
  uint64_t quotes_[kMaxBlocks];
  uint64_t brackets_[kMaxBlocks];
};

// Walks a line by tokens and skips. Quoted parts may hold \" which is text,
// not a closing quote.
class TApacheTokenizer {
 public:
  explicit TApacheTokenizer(std::string_view line) : line_(line), stops_(line) {}

  bool AtEnd() const { return cursor_ >= line_.size(); }
  std::string_view Rest() const { return line_.substr(cursor_); }

  // The text up to the first stop character (`stop` is the one that ended
  // it, 0 at the line's end); the cursor moves past it and the blanks after.
  template <unsigned kStops>
  std::string_view Token(char& ended_by) {
    const std::size_t start = cursor_;
    const std::size_t stop = FindStop<kStops>();
    const bool counted = stop < line_.size();
    ended_by = counted ? line_[stop] : '\0';
    const std::string_view token = line_.substr(start, std::min(stop, line_.size()) - start);
    if (counted) {
      cursor_ = stop + 1;
      SkipBlanks();
    } else {
      cursor_ = line_.size();
    }
    return token;
  }

  // Past the next stop character and the blanks after it; to the end when
  // there is none.
  template <unsigned kStops>
  void Skip() {
    const std::size_t stop = FindStop<kStops>();
    cursor_ = std::min(stop, line_.size());
    if (cursor_ < line_.size()) {
      ++cursor_;
      SkipBlanks();
    }
  }

  void StepOver(char c) {
    if (!AtEnd() && line_[cursor_] == c) ++cursor_;
  }

  // The date up to its zone; the cursor moves past "]" and the blanks after.
  std::string_view Date() {
    std::string_view cursor = line_.substr(cursor_);
    const std::string_view date = StripTimeZone(cursor);
    cursor_ = line_.size() - cursor.size();
    if (!AtEnd()) {
      ++cursor_;
      SkipBlanks();
    }
    return date;
  }

 private:
  // The first stop character from the cursor on that is not a quote escaped
  // by a backslash (a quote at the cursor itself always stops).
  template <unsigned kStops>
  std::size_t FindStop() const {
    std::size_t i = FirstStop<kStops>(cursor_);
    while ((kStops & TApacheStops::kQuote) && i < line_.size() && line_[i] == '"' &&
           i > cursor_ && line_[i - 1] == '\\') {
      i = FirstStop<kStops>(i + 1);
    }
    return i;
  }
  // The first stop character at or after `from`; the line's size when none.
  template <unsigned kStops>
  std::size_t FirstStop(std::size_t from) const {
    if (stops_.Marked()) return stops_.template Find<kStops>(from);
    constexpr char a = kStops & TApacheStops::kBlank   ? ' '
                       : kStops & TApacheStops::kQuote ? '"'
                                                       : '[';
    constexpr char b = kStops & TApacheStops::kQuote ? '"' : a;
    return FindEitherChar(line_, from, a, b);
  }
  void SkipBlanks() {
    while (cursor_ < line_.size() && line_[cursor_] == ' ') ++cursor_;
  }

  std::string_view line_;
  TApacheStops stops_;
  std::size_t cursor_ = 0;
};

constexpr int kMinimumFields = 6;

// An HTTP method: a word of letters (with "-" or "_" inside), such as GET,
// HEAD, OPTIONS or PROPFIND.
bool IsMethodWord(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && c != '-' && c != '_') return false;
  }
  const char first = text.front();
  return first != '-' && first != '_';
}

}  // namespace

void TApacheFormat::Split(std::string_view line) {
  const std::span<std::string_view> fields = GetFields();
  for (int i = 0; i < kApacheFields; ++i) fields[i] = {};
  TApacheTokenizer tokens(line);
  counted_ = 0;
  char ended_by = 0;
  constexpr unsigned kBlank = TApacheStops::kBlank;
  constexpr unsigned kQuote = TApacheStops::kQuote;
  // A token that ended at a stop character counts.
  const auto count = [&] { counted_ += ended_by != 0; };

  fields[0] = tokens.Token<kBlank>(ended_by);  // client host
  count();
  tokens.Skip<kBlank>();  // ident
  fields[1] = tokens.Token<TApacheStops::kBracket>(ended_by);
  count();
  if (!fields[1].empty()) fields[1].remove_suffix(1);
  if (!tokens.AtEnd()) {
    ++counted_;
    fields[2] = tokens.Date();
  }
  tokens.Skip<kQuote>();
  fields[4] = tokens.Token<kBlank>(ended_by);  // method
  count();
  fields[3] = tokens.Token<kBlank | kQuote>(ended_by);  // URL
  count();
  if (ended_by == ' ') {
    tokens.Skip<kQuote>();  // the protocol word and the closing quote
  } else if (tokens.Rest().find("HTTP/1") != std::string_view::npos) {
    // A bare quote inside the URL ended it early: the request goes on to
    // its protocol word. (After a whole request, an "HTTP/1" further on is
    // the referrer's or agent's text, not the request's.)
    tokens.Skip<kQuote>();
  }
  fields[5] = tokens.Token<kBlank>(ended_by);  // status
  count();
  fields[6] = tokens.Token<kBlank>(ended_by);  // size
  count();
  tokens.StepOver('"');
  fields[7] = tokens.Token<kQuote>(ended_by);  // referrer
  count();
  tokens.StepOver('"');
  fields[8] = tokens.Token<kQuote>(ended_by);  // agent
  count();
  // Every field is stored, whether or not counted: a field a token left
  // unwritten is empty.
  SetFieldCount(kApacheFields);
}

std::string_view TApacheFormat::DateText() { return Field(2); }

bool TApacheFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  const std::string_view method = Field(4);
  // A request logged as "-" (no request line came): no hit, and no issue.
  if (method == "-\"" || method == "-") return false;
  if (counted_ < kMinimumFields) {
    Fail("Found only " + std::to_string(counted_) + " fields, was expecting at least " +
         std::to_string(kMinimumFields) + ".");
  }
  int url_field;
  if (method.find("http:") != std::string_view::npos ||
      method.find("ftp:") != std::string_view::npos) {
    url_field = 4;
  } else if (IsMethodWord(method)) {
    url_field = 3;
  } else {
    return false;
  }
  const std::string_view url = Field(url_field);

  hit.Clear();
  int protocol = ProtocolFromText(url);
  if (protocol == kProtocolUnknown) protocol = kProtocolHTTP;
  hit.SetProtocol(static_cast<uint8_t>(protocol));
  hit.SetMethod(method);
  const std::string_view status = Field(5);
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(status)));
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(status, 0)));
  hit.SetDateTime(DateToDateTime(Field(2)));
  RequireDate(hit);
  hit.SetResource(url);
  GetUnspecified(unspecified_);
  hit.SetDestination(unspecified_);

  const std::string_view user = Field(1);
  hit.SetSource(user.empty() || user == "-" ? Field(0) : user);
  hit.SetSourceAddress(ParseIP(Field(0)));

  const auto size = static_cast<uint32_t>(ParseIntDef(Field(6), 0));
  if (method.find("POST") != std::string_view::npos ||
      method.find("PUT") != std::string_view::npos) {
    hit.SetBytesOut(size);
  } else {
    hit.SetBytesIn(size);
  }
  if (counted_ >= 7) hit.SetReferer(Field(7));
  if (counted_ >= 8) hit.SetAgent(Field(8));
  return true;
}
