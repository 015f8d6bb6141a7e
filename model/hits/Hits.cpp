#include "model/hits/Hits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"

namespace {

template <class T>
void Put(uint8_t*& at, T value) {
  using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>,
                                                    std::conditional_t<sizeof(T) == 8, int64_t, int32_t>, T>>;
  U bits;
  std::memcpy(&bits, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &bits, sizeof(T));  // one move instead of a byte loop
  } else {
    for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  at += sizeof(T);
}

template <class T>
void Take(const uint8_t*& at, T& value) {
  using U = std::make_unsigned_t<std::conditional_t<std::is_floating_point_v<T>,
                                                    std::conditional_t<sizeof(T) == 8, int64_t, int32_t>, T>>;
  U bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bits, at, sizeof(T));
  } else {
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(U{at[i]} << (8 * i));
  }
  std::memcpy(&value, &bits, sizeof(T));
  at += sizeof(T);
}

// Both directions list the fields once, in stored order. Always inline: a
// block is encoded and decoded for every hit, and out of line each field's
// move goes through the cursor in memory instead of a register.
template <class Block, class Move>
[[gnu::always_inline]] inline void EachField(Block& b, Move&& move) {
  move(b.Protocol);
  move(b.Status);
  move(b.StatusCode);
  move(b.MethodIndex);
  move(b.DateTime);
  move(b.SourceAddressIndex);
  move(b.DestinationAddressIndex);
  move(b.BytesIn);
  move(b.BytesOut);
  move(b.SourcePort);
  move(b.DestinationPort);
  move(b.Duration);
  move(b.SourceIndex);
  move(b.DestinationIndex);
  move(b.QueryIndex);
  move(b.AgentIndex);
  move(b.RefererIndex);
  move(b.ExtensionIndex);
  move(b.KeywordIndex);
  move(b.ContentOffset);
  move(b.ResourceIndex);
  move(b.ProfileIndex);
}

bool IsExtensionCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case ' ': case '!': case '#': case '$': case '+': case ',': case '-':
    case '^': case '`': case '{': case '}': case '~':
      return true;
    default:
      return false;
  }
}

bool IsSearchParameter(std::string_view name) {
  for (std::string_view candidate : SearchParameterNames) {
    if (AsciiEqualsIgnoreCase(candidate, name)) return true;
  }
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A 255-byte text is scanned without its last byte.
std::string_view ScannedPart(std::string_view text) {
  return text.size() >= THitText::kCapacity ? text.substr(0, text.size() - 1) : text;
}

template <class T>
int Order(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// --- Tables ---------------------------------------------------------------------

void DecodeKeyword(std::string_view value, std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '+') {
      text.push_back(' ');
    } else if (c != '%') {
      text.push_back(c);
    } else if (i + 2 < value.size()) {
      int high = HexValue(value[i + 1]);
      int low = HexValue(value[i + 2]);
      if (high >= 0 && low >= 0) text.push_back(static_cast<char>(high * 16 + low));
      i += 2;  // an invalid pair is dropped with its '%'
    } else {
      break;  // a '%' with fewer than two characters after it is dropped with them
    }
  }
  std::size_t first = text.find_first_not_of('"');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  std::size_t last = text.find_last_not_of('"');
  text.erase(last + 1);
  text.erase(0, first);
  text.resize(ShortStringLength(text));
}

// --- THitText and THitBlock ----------------------------------------------------------

namespace {

// The first and the last sizeof(TWord) bytes, which overlap when `length` is
// under twice that: any length from sizeof(TWord) to twice it in two moves.
template <typename TWord>
void CopyEnds(char* to, const char* from, std::size_t length) {
  TWord head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + length - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + length - sizeof tail, &tail, sizeof tail);
}

// Log fields are mostly a few dozen bytes long: fixed-size moves beat a call
// into the library's general copy, which the parse makes about ten times a
// line. Kept inside Assign, so that the texts' copies cost no call either.
[[gnu::always_inline]] inline void CopyShort(char* to, const char* from, std::size_t length) {
  if (length >= 16 && length <= 64) {
    // The last sixteen bytes overlap the run before them.
    for (std::size_t at = 0; at + 16 < length; at += 16) std::memcpy(to + at, from + at, 16);
    std::memcpy(to + length - 16, from + length - 16, 16);
  } else if (length >= 8 && length < 16) {
    CopyEnds<uint64_t>(to, from, length);
  } else if (length >= 4 && length < 8) {
    CopyEnds<uint32_t>(to, from, length);
  } else if (length >= 1 && length < 4) {
    // The first, the middle and the last byte cover one to three bytes.
    const char first = from[0], middle = from[length / 2], last = from[length - 1];
    to[0] = first;
    to[length / 2] = middle;
    to[length - 1] = last;
  } else if (length != 0) {
    std::memcpy(to, from, length);
  }
}

}  // namespace

void THitText::Assign(std::string_view text) {
  // Kept's rule spelt out here: the library's exported Kept is called
  // through its link table, not inlined, and most texts are short.
  const std::size_t length = text.size() <= kCapacity ? text.size() : ShortStringLength(text);
  CopyShort(data_.data(), text.data(), length);
  length_ = static_cast<uint8_t>(length);
}

std::string_view THitText::Kept(std::string_view text) {
  return text.size() <= kCapacity ? text : text.substr(0, ShortStringLength(text));
}

void THitBlock::Encode(uint8_t* bytes) const {
  EachField(*this, [&bytes](auto value) { Put(bytes, value); });
}

namespace {

// The stored bytes of the fields before ContentOffset, and whether those
// fields lie in memory exactly as stored (each right after the one before,
// no padding; on a little-endian host): then a block decodes them in one
// move. ContentOffset is stored unaligned, so the fields from it on are
// taken one by one.
constexpr std::size_t kHitBlockStoredPrefix = 68;
constexpr bool kHitBlockPrefixAsStored =
    std::endian::native == std::endian::little && offsetof(THitBlock, Protocol) == 0 &&
    offsetof(THitBlock, Status) == 1 && offsetof(THitBlock, StatusCode) == 2 &&
    offsetof(THitBlock, MethodIndex) == 4 && offsetof(THitBlock, DateTime) == 8 &&
    offsetof(THitBlock, SourceAddressIndex) == 16 && offsetof(THitBlock, DestinationAddressIndex) == 20 &&
    offsetof(THitBlock, BytesIn) == 24 && offsetof(THitBlock, BytesOut) == 28 &&
    offsetof(THitBlock, SourcePort) == 32 && offsetof(THitBlock, DestinationPort) == 34 &&
    offsetof(THitBlock, Duration) == 36 && offsetof(THitBlock, SourceIndex) == 40 &&
    offsetof(THitBlock, DestinationIndex) == 44 && offsetof(THitBlock, QueryIndex) == 48 &&
    offsetof(THitBlock, AgentIndex) == 52 && offsetof(THitBlock, RefererIndex) == 56 &&
    offsetof(THitBlock, ExtensionIndex) == 60 && offsetof(THitBlock, KeywordIndex) == 64 &&
    offsetof(THitBlock, KeywordIndex) + sizeof(THitBlock::KeywordIndex) == kHitBlockStoredPrefix;

}  // namespace

void THitBlock::Decode(const uint8_t* bytes) {
  if constexpr (kHitBlockPrefixAsStored) {
    std::memcpy(static_cast<void*>(this), bytes, kHitBlockStoredPrefix);
    bytes += kHitBlockStoredPrefix;
    Take(bytes, ContentOffset);
    Take(bytes, ResourceIndex);
    Take(bytes, ProfileIndex);
  } else {
    EachField(*this, [&bytes](auto& value) { Take(bytes, value); });
  }
}

// --- THit ----------------------------------------------------------------------------

namespace {

// The block of a cleared hit.
constexpr THitBlock kClearedBlock = [] {
  THitBlock block;
  block.Protocol = kProtocolUnknown;
  block.ContentOffset = -1;
  block.ProfileIndex = -1;
  return block;
}();

// The cleared block copied sixteen bytes at a time. A hit is cleared for
// every line, and the compiler turns a plain assignment (or a copy it can
// see through) into a string store, whose start-up costs more than these
// few moves.
void ResetBlock(THitBlock& block) {
  static_assert(sizeof(THitBlock) % 8 == 0 && std::is_trivially_copyable_v<THitBlock>);
#if defined(__SSE2__)
  const auto* from = reinterpret_cast<const unsigned char*>(&kClearedBlock);
  auto* to = reinterpret_cast<unsigned char*>(&block);
  std::size_t at = 0;
  for (; at + 16 <= sizeof(THitBlock); at += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
  }
  if (at < sizeof(THitBlock)) std::memcpy(to + at, from + at, 8);
#else
  block = kClearedBlock;
#endif
}

}  // namespace

void THit::Clear() {
  ClearAllButBlock();
  ResetBlock(block_);
}

std::size_t THit::GetKey(char* buffer) const {
  std::size_t length = 0;
  auto append = [&](std::string_view text) {
    for (char c : text) buffer[length++] = AsciiLower(c);
  };
  if (block_.Protocol != kProtocolSMTP) append(destination_);
  if (IsURLProtocol(block_.Protocol) || block_.Protocol == kProtocolSMTP) append(resource_);
  buffer[length] = '\0';
  return length;
}

namespace {

// The first of the characters that split a URL (":", "@", "<" and "/") at
// or after `from`, or the text's end; sixteen bytes at a time while sixteen
// remain, since most of a host is letters and dots.
std::size_t NextURLMark(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i colon = _mm_set1_epi8(':');
  const __m128i at_sign = _mm_set1_epi8('@');
  const __m128i angle = _mm_set1_epi8('<');
  const __m128i slash = _mm_set1_epi8('/');
  for (; at + 16 <= size; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i marks =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, colon), _mm_cmpeq_epi8(bytes, at_sign)),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, angle), _mm_cmpeq_epi8(bytes, slash)));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(marks))) {
      return at + static_cast<unsigned>(std::countr_zero(mask));
    }
  }
#endif
  for (; at < size; ++at) {
    const char c = data[at];
    if (c == ':' || c == '@' || c == '<' || c == '/') return at;
  }
  return size;
}

}  // namespace

void THit::ApplyURL(const char* text) {
  if (text == nullptr) Error("ApplyURL", "Parameter not assigned");
  ApplyURL(std::string_view(text));
}

// The scan cuts the text with terminators; here a terminator is only the end
// of the piece it closes, so the input is never written.
void THit::ApplyURL(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const std::size_t end = text.size();
  std::size_t host_start = 0;
  std::size_t host_end = std::string_view::npos;  // the first terminator behind host_start
  bool host_moved = false;
  std::size_t path_start = end, path_end = end;
  std::size_t query_start = end, query_end = end;
  auto terminate = [&](std::size_t at) {
    if (host_end == std::string_view::npos && at >= host_start) host_end = at;
  };
  for (std::size_t i = NextURLMark(text, 0); i < end; i = NextURLMark(text, i + 1)) {
    char c = text[i];
    if (c == ':') {
      terminate(i);
    } else if (c == '@') {
      host_start = i + 1;
      host_end = std::string_view::npos;
      host_moved = true;
    } else if (c == '<') {
      host_start = i + 1;
      std::size_t close = text.find('>', host_start);
      host_end = close == std::string_view::npos ? end : close;
      host_moved = true;
      break;
    } else if (c == '/') {
      if (i + 1 < end && text[i + 1] == '/' && !host_moved) {
        host_start = i + 2;
        host_end = std::string_view::npos;
        host_moved = true;
        ++i;
        continue;
      }
      terminate(i);
      path_start = i + 1;
      std::size_t question = text.find('?', path_start);
      if (question != std::string_view::npos) {
        path_end = question;
        query_start = question + 1;
      }
      break;
    }
  }
  if (host_end == std::string_view::npos) host_end = end;
  query_.Assign(text.substr(query_start, query_end - query_start));
  // "/" and the path as one text; one byte past the capacity lets Assign cut
  // at a character boundary.
  char resource[THitText::kCapacity + 1];
  std::size_t path_length = std::min(path_end - path_start, THitText::kCapacity);
  resource[0] = '/';
  // An empty URL's view may hold no buffer at all; no copy must see it.
  // CopyShort, since the compiler's own form of this copy is a string move
  // instruction whose start costs more than the whole of a short path.
  if (path_length > 0) CopyShort(resource + 1, text.data() + path_start, path_length);
  resource_.Assign(std::string_view(resource, path_length + 1));
  destination_.Assign(text.substr(host_start, host_end - host_start));
}

int32_t THit::GetDayNumber() const {
  return block_.DateTime > 0 ? DateDay(block_.DateTime) : 0;
}

int THit::GetYear() const { return DateYear(block_.DateTime); }
int THit::GetMonth() const { return DateMonth(block_.DateTime); }
int THit::GetWeek() const { return DateWeekOfYear(block_.DateTime); }
int THit::GetDayOfWeek() const { return DateDayOfWeek(block_.DateTime); }
int THit::GetHour() const { return DateHour(block_.DateTime); }

bool THit::HasCalendarDateTime() const { return std::fabs(block_.DateTime) < kDateDayLimit; }

// std::nearbyint rounds halves to even in the default rounding mode. Within
// the calendar even the milliseconds fit 64 bits many times over; outside it
// the conversion would be undefined.
int64_t THit::GetMinuteNumber() const {
  if (!HasCalendarDateTime()) return 0;
  return static_cast<int64_t>(std::nearbyint(block_.DateTime * 1440.0));
}
int64_t THit::GetSecondNumber() const {
  if (!HasCalendarDateTime()) return 0;
  return static_cast<int64_t>(std::nearbyint(block_.DateTime * 86400.0));
}
int64_t THit::GetMillisecondNumber() const {
  if (!HasCalendarDateTime()) return 0;
  return static_cast<int64_t>(std::nearbyint(block_.DateTime * 86400000.0));
}

std::string_view ResourceExtension(uint8_t protocol, std::string_view resource) {
  if (protocol >= kProtocolCount) protocol = kProtocolUnknown;
  if (!IsURLProtocol(protocol)) return ProtocolExtensions[protocol];
  const std::size_t n = resource.size();
  std::size_t i = n;  // 1-based position
  while (i > 1 && IsExtensionCharacter(resource[i - 1])) --i;
  // An empty resource has no character at i: nothing before the text is read.
  if (i > 0 && (resource[i - 1] == '.' || (i == n && resource[i - 1] == '/'))) {
    return resource.substr(i - 1);
  }
  return {};
}

std::string_view ResourceSubject(std::string_view resource) {
  std::string_view text = ScannedPart(resource);
  std::size_t i = 0;
  for (;;) {
    while (i < text.size() && (text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == ' ' || text[i] == ':' || text[i] == '>')) {
      ++i;
    }
    if (i + 2 > text.size()) break;
    char a = AsciiUpper(text[i]), b = AsciiUpper(text[i + 1]);
    if (!((a == 'F' && b == 'W') || (a == 'R' && b == 'E'))) break;
    if (i + 2 < text.size()) {
      char after = text[i + 2];
      if (after != '\t' && after != ' ' && after != ':') break;
    }
    i += 2;
  }
  return text.substr(i);
}

void ComposeURL(uint8_t protocol, std::string_view destination, std::string_view resource,
                uint32_t destination_address, std::string& text) {
  if (protocol >= kProtocolCount) protocol = kProtocolUnknown;
  text.assign(ProtocolPrefixes[protocol]);
  if (IsURLProtocol(protocol)) {
    text.append(destination);
    text.append(resource);
  } else if (protocol == kProtocolNNTP) {
    char dotted[16];
    uint32_t a = destination_address;
    int length = std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255,
                               (a >> 8) & 255, a & 255);
    text.append(dotted, static_cast<std::size_t>(length));
    if (destination.empty() || destination[0] != '/') text.push_back('/');
    text.append(destination);
  } else {
    text.append(destination);
  }
}

std::string_view THit::GetExtension() const {
  return ResourceExtension(block_.Protocol, resource_);
}

std::string_view THit::GetSubject() const { return ResourceSubject(resource_); }

std::string THit::GetDomain() const { return GetTopLevelDomain(destination_); }

void THit::GetKeywords(std::string& text) const {
  text.clear();
  std::string_view query = ScannedPart(query_);
  std::size_t pos = 0;
  while (pos < query.size() && text.empty()) {
    std::size_t delimiter = query.find_first_of("&=", pos);
    if (delimiter == std::string_view::npos) break;
    bool is_search = query[delimiter] == '=' &&
                     IsSearchParameter(query.substr(pos, delimiter - pos));
    pos = delimiter + 1;
    if (!is_search) continue;
    std::size_t value_end = query.find('&', pos);
    if (value_end == std::string_view::npos) value_end = query.size();
    DecodeKeyword(query.substr(pos, value_end - pos), text);
    pos = value_end;
  }
}

void THit::GetURL(std::string& text) const {
  ComposeURL(block_.Protocol, destination_, resource_, destination_address_, text);
}

std::string_view THit::GetPrefix() const {
  return block_.Protocol < kProtocolCount ? ProtocolPrefixes[block_.Protocol] : std::string_view{};
}

void THit::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  uint8_t bytes[THitBlock::kSize];
  block_.Encode(bytes);
  filer.Transfer(bytes, THitBlock::kSize);
  block_.Decode(bytes);
}

void THit::Load(TAdvFiler& filer) {
  Clear();
  Define(filer);
}

void THit::Save(TAdvFiler& filer) { Define(filer); }

void THit::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const THit*>(source);
  source_ = other->source_;
  destination_ = other->destination_;
  resource_ = other->resource_;
  query_ = other->query_;
  agent_ = other->agent_;
  referer_ = other->referer_;
  category_ = other->category_;
  method_ = other->method_;
  source_address_ = other->source_address_;
  destination_address_ = other->destination_address_;
  block_ = other->block_;
  match_position_ = other->match_position_;
  match_length_ = other->match_length_;
}

// --- THits ---------------------------------------------------------------------------

void THits::SortWith(int (*compare)(const THit*, const THit*)) {
  SortedBy([compare](const TAdvObject* a, const TAdvObject* b) {
    return compare(static_cast<const THit*>(a), static_cast<const THit*>(b));
  });
}

int THits::CompareByDate(const THit* a, const THit* b) { return Order(a->DateTime(), b->DateTime()); }

namespace {
int ThenByDate(int result, const THit* a, const THit* b) {
  return result != 0 ? result : THits::CompareByDate(a, b);
}
int ByText(std::string_view x, std::string_view y, const THit* a, const THit* b) {
  return ThenByDate(StringCompareInsensitive(x, y), a, b);
}
template <class T>
int ByValue(T x, T y, const THit* a, const THit* b) {
  return ThenByDate(Order(x, y), a, b);
}
}  // namespace

int THits::CompareByProtocol(const THit* a, const THit* b) {
  return ByValue(a->Protocol(), b->Protocol(), a, b);
}
int THits::CompareBySource(const THit* a, const THit* b) {
  return ByText(a->Source(), b->Source(), a, b);
}
int THits::CompareBySourceAddress(const THit* a, const THit* b) {
  return ByValue(a->SourceAddress(), b->SourceAddress(), a, b);
}
int THits::CompareBySourcePort(const THit* a, const THit* b) {
  return ByValue(a->SourcePort(), b->SourcePort(), a, b);
}
int THits::CompareByDestination(const THit* a, const THit* b) {
  return ByText(a->Destination(), b->Destination(), a, b);
}
int THits::CompareByDestinationAddress(const THit* a, const THit* b) {
  return ByValue(a->DestinationAddress(), b->DestinationAddress(), a, b);
}
int THits::CompareByDestinationPort(const THit* a, const THit* b) {
  return ByValue(a->DestinationPort(), b->DestinationPort(), a, b);
}
int THits::CompareByResource(const THit* a, const THit* b) {
  return ByText(a->Resource(), b->Resource(), a, b);
}
int THits::CompareByQuery(const THit* a, const THit* b) {
  return ByText(a->Query(), b->Query(), a, b);
}
int THits::CompareByAgent(const THit* a, const THit* b) {
  return ByText(a->Agent(), b->Agent(), a, b);
}
int THits::CompareByReferer(const THit* a, const THit* b) {
  return ByText(a->Referer(), b->Referer(), a, b);
}
int THits::CompareByCategory(const THit* a, const THit* b) {
  return ByText(a->Category(), b->Category(), a, b);
}
int THits::CompareByBytesIn(const THit* a, const THit* b) {
  return ByValue(a->BytesIn(), b->BytesIn(), a, b);
}
int THits::CompareByBytesOut(const THit* a, const THit* b) {
  return ByValue(a->BytesOut(), b->BytesOut(), a, b);
}
int THits::CompareByDuration(const THit* a, const THit* b) {
  return ByValue(a->Duration(), b->Duration(), a, b);
}
int THits::CompareByStatus(const THit* a, const THit* b) {
  return ByValue(a->Status(), b->Status(), a, b);
}
int THits::CompareByContent(const THit* a, const THit* b) {
  return ByValue(a->HasContent(), b->HasContent(), a, b);
}
int THits::CompareByMethod(const THit* a, const THit* b) {
  return ByText(a->Method(), b->Method(), a, b);
}
