// The Gnatbox name reader and the values every format of its style reads by
// name: protocol, duration, sizes, brackets, URL tail and time.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "loader/TextFormats.h"
#include "loader/formats/GnatboxFormats.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

constexpr std::size_t kGnatboxNone = std::string_view::npos;

// Byte classes by table: the name index asks them of every byte before a "=".
constexpr uint8_t kGnatboxWord = 1;
constexpr uint8_t kGnatboxStart = 2;

constexpr std::array<uint8_t, 256> GnatboxByteClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      classes[static_cast<std::size_t>(c)] = kGnatboxWord;
    }
  }
  for (const char c : {' ', '\t', ',', '"'}) classes[static_cast<unsigned char>(c)] = kGnatboxStart;
  return classes;
}

constexpr std::array<uint8_t, 256> kGnatboxByteClasses = GnatboxByteClasses();

bool IsGnatboxWordChar(char c) {
  return kGnatboxByteClasses[static_cast<unsigned char>(c)] == kGnatboxWord;
}

bool IsGnatboxNameStart(char c) {
  return kGnatboxByteClasses[static_cast<unsigned char>(c)] == kGnatboxStart;
}

// Where a value that opens with a double quote at `quote` begins: after it,
// and after a second one that a "," does not follow.
std::size_t GnatboxQuotedStart(std::string_view line, std::size_t quote) {
  std::size_t at = quote + 1;
  if (at < line.size() && line[at] == '"' && !(at + 1 < line.size() && line[at + 1] == ',')) ++at;
  return at;
}

// The closing quote of a value from `at` on (a backslash keeps the next
// character inside); the line's size when it is not closed.
std::size_t GnatboxClosingQuote(std::string_view line, std::size_t at) {
  for (; at < line.size(); ++at) {
    if (line[at] == '\\') {
      ++at;
    } else if (line[at] == '"') {
      return at;
    }
  }
  return line.size();
}

// The quoted values a scan from the line's start passes up to `target`:
// answers whether `target` lies outside all of them. `scanned` and `close`
// carry the scan from one call to the next (targets only grow): `close` is
// npos outside a value, else where the open value ends.
bool GnatboxOutsideQuotes(std::string_view line, std::size_t target, std::size_t& scanned,
                          std::size_t& close) {
  while (true) {
    if (close != kGnatboxNone) {
      if (target <= close) return false;
      scanned = close + 1;
      close = kGnatboxNone;
    }
    const std::size_t opening = line.find("=\"", scanned);
    if (opening == kGnatboxNone || opening + 1 >= target) {
      scanned = target;
      return true;
    }
    close = GnatboxClosingQuote(line, GnatboxQuotedStart(line, opening + 1));
  }
}

}  // namespace

std::string_view GnatboxCutToBuffer(std::string_view text) {
  if (text.size() <= kGnatboxBufferChars) return text;
  std::size_t end = kGnatboxBufferChars;
  // Back off over continuation bytes so the cut falls before a sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::size_t GnatboxFindName(std::string_view line, std::string_view name) {
  if (name.empty()) return kGnatboxNone;
  const bool needs_start = IsGnatboxWordChar(name.front());
  std::size_t scanned = 0;
  std::size_t close = kGnatboxNone;
  for (std::size_t at = line.find(name); at != kGnatboxNone; at = line.find(name, at + 1)) {
    if (needs_start && at > 0 && !IsGnatboxNameStart(line[at - 1])) continue;
    if (GnatboxOutsideQuotes(line, at, scanned, close)) return at + name.size();
  }
  return kGnatboxNone;
}

namespace {

// The value that begins at `start` (npos: none), as GnatboxValueOf reads it.
std::string_view GnatboxValueAt(std::string_view line, std::size_t start) {
  if (start == kGnatboxNone) return {};
  if (start < line.size() && line[start] == '"') {
    const std::size_t begin = GnatboxQuotedStart(line, start);
    if (begin >= line.size()) return {};
    return line.substr(begin, GnatboxClosingQuote(line, begin) - begin);
  }
  const std::size_t end = FindEitherChar(line, start, ' ', ',');
  return line.substr(start, end - start);
}

// Hashes the text backwards, as the index walks the line from each "=".
uint32_t GnatboxHashStep(uint32_t hash, char c) {
  return hash * 31u + static_cast<unsigned char>(c);
}

uint32_t GnatboxKeyHash(std::string_view key) {
  uint32_t hash = 0;
  for (std::size_t i = key.size(); i-- > 0;) hash = GnatboxHashStep(hash, key[i]);
  return hash;
}

std::size_t GnatboxSlotOf(uint32_t hash, std::size_t slots) {
  return (hash ^ (hash >> 11)) & (slots - 1);
}

}  // namespace

std::string_view GnatboxValueOf(std::string_view line, std::string_view name) {
  return GnatboxValueAt(line, GnatboxFindName(line, name));
}

// --- TGnatboxNames ------------------------------------------------------------------

void TGnatboxNames::Index(std::string_view line) {
  line_ = line;
  count_ = 0;
  complete_ = line.size() < UINT32_MAX;
  if (++generation_ == 0) {
    slot_generation_.fill(0);
    generation_ = 1;
  }
  // Names stand only between the quoted values that a scan from the line's
  // start meets, as in GnatboxFindName; `floor` is the first place after the
  // last "=" or closed value.
  std::size_t floor = 0;
  for (std::size_t equals = line.find('='); complete_ && equals != kGnatboxNone;
       equals = line.find('=', floor)) {
    RecordNamesBefore(floor, equals);
    floor = equals + 1;
    if (floor < line.size() && line[floor] == '"') {
      floor = GnatboxClosingQuote(line, GnatboxQuotedStart(line, floor)) + 1;
      if (floor >= line.size()) return;
    }
  }
}

void TGnatboxNames::RecordNamesBefore(std::size_t floor, std::size_t equals) {
  const std::size_t lowest =
      std::max(floor, equals + 1 > kLongestKey ? equals + 1 - kLongestKey : std::size_t{0});
  uint32_t hash = GnatboxHashStep(0, '=');
  for (std::size_t at = equals; at-- > lowest;) {
    hash = GnatboxHashStep(hash, line_[at]);
    if (IsGnatboxWordChar(line_[at]) && (at == 0 || IsGnatboxNameStart(line_[at - 1]))) {
      Add(at, equals + 1 - at, hash);
    }
  }
}

void TGnatboxNames::Add(std::size_t at, std::size_t size, uint32_t hash) {
  if (count_ == kEntries) {
    complete_ = false;
    return;
  }
  const auto entry = static_cast<int8_t>(count_++);
  entries_[static_cast<std::size_t>(entry)] = {static_cast<uint32_t>(at),
                                               static_cast<uint8_t>(size), -1};
  const std::size_t slot = GnatboxSlotOf(hash, kSlots);
  if (slot_generation_[slot] != generation_) {
    slot_generation_[slot] = generation_;
    first_[slot] = entry;
  } else {
    entries_[static_cast<std::size_t>(last_[slot])].next = entry;
  }
  last_[slot] = entry;
}

std::size_t TGnatboxNames::Find(std::string_view name) const {
  // A leading blank is matched as the blank before an indexed name: a
  // blank outside quoted values is never followed by a place inside one.
  const std::size_t lead = !name.empty() && name.front() == ' ' ? 1 : 0;
  const std::size_t equals = name.find('=', lead);
  if (!complete_ || equals == kGnatboxNone || equals + 1 - lead > kLongestKey ||
      !IsGnatboxWordChar(name[lead])) {
    return GnatboxFindName(line_, name);
  }
  const std::string_view key = name.substr(lead, equals + 1 - lead);
  const std::string_view rest = name.substr(equals + 1);
  const std::size_t slot = GnatboxSlotOf(GnatboxKeyHash(key), kSlots);
  if (slot_generation_[slot] != generation_) return kGnatboxNone;
  for (int8_t i = first_[slot]; i >= 0; i = entries_[static_cast<std::size_t>(i)].next) {
    const TEntry& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.size != key.size() || line_.compare(entry.at, key.size(), key) != 0) continue;
    if (lead != 0 && (entry.at == 0 || line_[entry.at - 1] != ' ')) continue;
    if (!line_.substr(entry.at + key.size()).starts_with(rest)) continue;
    return entry.at - lead + name.size();
  }
  return kGnatboxNone;
}

std::string_view TGnatboxNames::ValueOf(std::string_view name) const {
  return GnatboxValueAt(line_, Find(name));
}

int GnatboxLineProtocol(std::string_view line) {
  TGnatboxNames names;
  names.Index(line);
  return GnatboxLineProtocol(names);
}

int GnatboxLineProtocol(const TGnatboxNames& names) {
  const std::string_view line = names.Line();
  const std::string_view word = names.ValueOf(": ");
  if (word == "WWW") return kProtocolHTTP;
  if (word == "FTP") return kProtocolFTP;
  if (line.find("WWW: ") != kGnatboxNone) return kProtocolHTTP;
  if (line.find("FTP: ") != kGnatboxNone) return kProtocolFTP;
  // The word's place in the table is its protocol kind; the empty word
  // stands at Unknown's.
  static constexpr std::string_view kWords[] = {"http",   "smtp",  "telnet", "ftp",
                                                "socks",  "stream", "https", "dns",
                                                "gopher", "nntp",  ""};
  const std::string_view proto = names.ValueOf("proto=");
  for (int kind = 0; kind < static_cast<int>(std::size(kWords)); ++kind) {
    if (proto == kWords[kind]) return kind;
  }
  return kProtocolUnknown;
}

int32_t GnatboxInteger(std::string_view text) { return text.empty() ? 0 : StringToInteger(text); }

uint32_t GnatboxDuration(TTextFormat& format, const TGnatboxNames& names) {
  if (const std::string_view time = names.ValueOf("dur="); !time.empty()) {
    return static_cast<uint32_t>(TimeTextToMilliseconds(time));
  }
  const std::string_view seconds = names.ValueOf("duration=");
  if (seconds.empty()) return 0;
  return static_cast<uint32_t>(format.ParseIntDef(seconds, 0)) * 1000u;
}

void GnatboxReadSizes(const TGnatboxNames& names, THit& hit) {
  const std::string_view line = names.Line();
  hit.SetBytesIn(0);
  hit.SetBytesOut(0);
  std::string_view value = names.ValueOf("bytes=");
  if (value.empty()) value = names.ValueOf("Bytes ");
  if (value.empty()) {
    hit.SetBytesOut(static_cast<uint32_t>(GnatboxInteger(names.ValueOf(" sent="))));
    hit.SetBytesIn(static_cast<uint32_t>(GnatboxInteger(names.ValueOf(" rcvd="))));
    return;
  }
  if (const std::size_t colon = value.find(':'); colon != kGnatboxNone) {
    hit.SetBytesOut(static_cast<uint32_t>(StringToInteger(value.substr(0, colon))));
    hit.SetBytesIn(static_cast<uint32_t>(StringToInteger(value.substr(colon + 1))));
    return;
  }
  hit.SetBytesOut(static_cast<uint32_t>(StringToInteger(value)));
  // "Bytes 100 200.": the bytes in are the next word, before its full stop.
  std::size_t at = static_cast<std::size_t>(value.data() + value.size() - line.data());
  if (at < line.size() && line[at] == ' ') ++at;
  const std::size_t end = FindEitherChar(line, at, ' ', ',');
  hit.SetBytesIn(static_cast<uint32_t>(StringToInteger(CutAtChar(line.substr(at, end - at), '.'))));
}

bool GnatboxReadBrackets(TTextFormat& format, std::string_view line, THit& hit,
                         int32_t& destination_port) {
  destination_port = -1;
  const std::size_t first = line.find('[');
  const std::size_t last = line.rfind(']');
  if (first == kGnatboxNone || last == kGnatboxNone || first > last) return false;
  const std::string_view text = GnatboxCutToBuffer(line.substr(first + 1, last - first - 1));
  const char separator = ContainsChar(text, ':') ? ':' : '/';
  std::string_view host, port;
  SplitHostAndPort(text, separator, host, port);
  hit.SetSource(host);
  hit.SetSourceAddress(format.ParseIP(host));
  hit.SetSourcePort(static_cast<uint16_t>(GnatboxInteger(port)));
  const std::size_t inner = text.rfind('[');
  if (inner == kGnatboxNone) return true;
  SplitHostAndPort(text.substr(inner + 1), separator, host, port);
  destination_port = GnatboxInteger(port);
  hit.SetDestinationAddress(format.ParseIP(host));
  hit.SetDestinationPort(static_cast<uint16_t>(destination_port));
  return true;
}

bool GnatboxReadEnds(TTextFormat& format, std::string_view line, std::string_view source,
                     std::string_view destination, THit& hit, int32_t& bracket_port) {
  bracket_port = -1;
  if (source.empty() && destination.empty()) {
    return GnatboxReadBrackets(format, line, hit, bracket_port);
  }
  hit.SetSourceAddress(format.ParseIP(source));
  hit.SetDestinationAddress(format.ParseIP(destination));
  return true;
}

void GnatboxApplyURLTail(std::string_view line, THit& hit) {
  const std::size_t scheme = line.find("://");
  if (scheme != kGnatboxNone) hit.ApplyURL(GnatboxCutToBuffer(line.substr(scheme)));
}

bool GnatboxQuotedTime(const TGnatboxNames& names, std::string_view& text) {
  const std::string_view line = names.Line();
  const std::size_t start = names.Find("time=\"");
  if (start == kGnatboxNone) return false;
  text = line.substr(start, GnatboxClosingQuote(line, start) - start);
  return true;
}
