#pragma once

// THit, one record of a log (a web request, a mail, a connection), and
// THits, an owning list of hits with its comparers and sorts; with the
// constant tables of protocols, statuses and search parameters.
//
// A hit keeps its eight texts inside the object (at most 255 bytes each, cut
// at a UTF-8 character boundary), so clearing and filling one never
// allocates. What a hit store keeps of a hit is its 84-byte stored block:
//
//   offset width field                    offset width field
//   0      u8    Protocol                 40     u32   SourceIndex
//   1      u8    Status                   44     u32   DestinationIndex
//   2      i16   StatusCode               48     u32   QueryIndex
//   4      u32   MethodIndex              52     u32   AgentIndex
//   8      f64   DateTime                 56     u32   RefererIndex
//   16     u32   SourceAddressIndex       60     u32   ExtensionIndex
//   20     u32   DestinationAddressIndex  64     u32   KeywordIndex
//   24     u32   BytesIn                  68     i64   ContentOffset
//   28     u32   BytesOut                 76     u32   ResourceIndex
//   32     u16   SourcePort               80     i32   ProfileIndex
//   34     u16   DestinationPort
//   36     u32   Duration
//
// little-endian, without gaps; it is encoded field by field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"

class TAdvStream;
class TStorage;

// --- Constant tables ---------------------------------------------------------

inline constexpr uint8_t kProtocolHTTP = 0;
inline constexpr uint8_t kProtocolSMTP = 1;
inline constexpr uint8_t kProtocolTelnet = 2;
inline constexpr uint8_t kProtocolFTP = 3;
inline constexpr uint8_t kProtocolSocks = 4;
inline constexpr uint8_t kProtocolStream = 5;
inline constexpr uint8_t kProtocolHTTPS = 6;
inline constexpr uint8_t kProtocolDNS = 7;
inline constexpr uint8_t kProtocolGopher = 8;
inline constexpr uint8_t kProtocolNNTP = 9;
inline constexpr uint8_t kProtocolUnknown = 10;
inline constexpr int kProtocolCount = 11;

inline constexpr std::array<std::string_view, kProtocolCount> ProtocolNames = {
    "http", "smtp", "telnet", "ftp", "socks", "stream", "https", "dns", "gopher", "nntp", ""};
inline constexpr std::array<std::string_view, kProtocolCount> ProtocolPrefixes = {
    "http://", "mailto:", "telnet:", "ftp://", "", "", "https://", "", "gopher://", "news://", ""};
inline constexpr std::array<std::string_view, kProtocolCount> ProtocolExtensions = {
    "", ".eml", "", "", "", "", "", "", "", ".nws", ""};
inline constexpr std::array<std::string_view, kProtocolCount> ProtocolCaptions = {
    "Web",   "Mail",       "Telnet", "File Transfer",      "Socks", "Streaming Media",
    "Secure Web", "Domain Name Lookup", "Gopher", "News", "Unknown"};

// Hosts, paths and queries belong to these: http, ftp, socks, https, gopher.
constexpr bool IsURLProtocol(uint8_t protocol) {
  return protocol == kProtocolHTTP || protocol == kProtocolFTP || protocol == kProtocolSocks ||
         protocol == kProtocolHTTPS || protocol == kProtocolGopher;
}

inline constexpr uint8_t kStatusSuccessful = 0;
inline constexpr uint8_t kStatusFailed = 1;
inline constexpr uint8_t kStatusBlocked = 2;
inline constexpr uint8_t kStatusCached = 3;

inline constexpr std::array<std::string_view, 4> StatusCaptions = {"Successful", "Failed",
                                                                   "Blocked", "Cached"};
// Indexed by the flag (false, true).
inline constexpr std::array<std::string_view, 2> SucceededCaptions = {"Failed", "Successful"};
inline constexpr std::array<std::string_view, 2> BlockedCaptions = {"Not blocked", "Blocked"};
inline constexpr std::array<std::string_view, 2> CachedCaptions = {"Not cached", "Cached"};

constexpr bool StatusIsSucceeded(uint8_t status) {
  return status == kStatusSuccessful || status == kStatusCached;
}
constexpr bool StatusIsBlocked(uint8_t status) { return status == kStatusBlocked; }
constexpr bool StatusIsCached(uint8_t status) { return status == kStatusCached; }

// Query parameters that carry search words, in the order they are tried.
inline constexpr std::array<std::string_view, 23> SearchParameterNames = {
    "ask",     "string",      "general",  "searchtext", "search_for", "search_string",
    "search_target", "searchterm", "category", "searchstring", "querytext", "keyword",
    "keywords", "qu",         "qa",       "qkw",        "qry",        "qr",
    "qt",      "search",      "query",    "p",          "q"};

// The search words of a query value: '+' becomes a blank, then "%hh" is
// decoded as DecodeURL does, then double quotes are stripped from both ends;
// the result is cut to 255 bytes at a character boundary. `text` is reused.
void DecodeKeyword(std::string_view value, std::string& text);

// The extension of a resource of a hit of `protocol`: for the URL protocols
// the text from the last '.' behind which only extension characters follow
// (or "/" for a path ending in one), else the protocol's fixed extension.
std::string_view ResourceExtension(uint8_t protocol, std::string_view resource);
// The resource without leading "RE:"/"FW:" marks and separators; a view.
std::string_view ResourceSubject(std::string_view resource);
// The URL of a hit's fields: the protocol's prefix, then host and path (URL
// protocols), the dotted address and the group (news), or the host.
void ComposeURL(uint8_t protocol, std::string_view destination, std::string_view resource,
                uint32_t destination_address, std::string& text);

// --- THitText ----------------------------------------------------------------

// A text of at most 255 bytes held inline. Assigning a longer text keeps its
// longest prefix that does not end inside a character as the text reader
// takes them (ShortStringLength): a byte that is not part of well-formed
// UTF-8 counts as a character of its own.
class THitText {
 public:
  static constexpr std::size_t kCapacity = 255;

  std::string_view View() const { return {data_.data(), length_}; }
  operator std::string_view() const { return View(); }
  std::size_t Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  void Clear() { length_ = 0; }
  void Assign(std::string_view text);
  // The part of `text` that Assign keeps: a longer text is held by its cut
  // form only, so it is compared with held texts by that form.
  static std::string_view Kept(std::string_view text);

 private:
  uint8_t length_ = 0;
  std::array<char, kCapacity> data_{};
};

// --- THit ------------------------------------------------------------------------

// The 84-byte stored block in host form.
struct THitBlock {
  static constexpr std::size_t kSize = 84;

  uint8_t Protocol = 0;
  uint8_t Status = 0;
  int16_t StatusCode = 0;
  uint32_t MethodIndex = 0;
  double DateTime = 0;
  uint32_t SourceAddressIndex = 0;
  uint32_t DestinationAddressIndex = 0;
  uint32_t BytesIn = 0;
  uint32_t BytesOut = 0;
  uint16_t SourcePort = 0;
  uint16_t DestinationPort = 0;
  uint32_t Duration = 0;
  uint32_t SourceIndex = 0;
  uint32_t DestinationIndex = 0;
  uint32_t QueryIndex = 0;
  uint32_t AgentIndex = 0;
  uint32_t RefererIndex = 0;
  uint32_t ExtensionIndex = 0;
  uint32_t KeywordIndex = 0;
  int64_t ContentOffset = 0;
  uint32_t ResourceIndex = 0;
  int32_t ProfileIndex = 0;

  // The stored bytes, little-endian, field after field.
  void Encode(uint8_t* bytes) const;
  void Decode(const uint8_t* bytes);

  bool operator==(const THitBlock&) const = default;
};

class THit : public TAdvPersistent {
  ADV_CLASS(THit, TAdvPersistent)

  // Every index of a multi-window dictionary for an empty text.
  static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
  // GetKey writes at most this many characters plus a terminator.
  static constexpr std::size_t kKeyCapacity = 511;

  // Every field zero (so protocol 0 and content offset 0); fillers call Clear.
  THit() = default;

  // Texts empty, no content, addresses 0, the block zeroed; then protocol 10
  // (unknown), status 0, content offset -1, profile index -1, match position
  // -1, match length 0.
  virtual void Clear();

  // Writes the lower-cased key of the hit and a terminator into `buffer`
  // (kKeyCapacity + 1 bytes at least): Destination unless the protocol is
  // mail, then Resource for the URL protocols and mail. Answers its length.
  std::size_t GetKey(char* buffer) const;

  // Splits a URL into Destination, Resource ("/" + the path) and Query; the
  // text itself is not changed. A null text raises "Parameter not assigned".
  void ApplyURL(const char* text);
  void ApplyURL(std::string_view text);

  // DateTime lies within the calendar (fewer than kDateDayLimit days from
  // day 0 either way); NaN, the infinities and larger values come only from
  // damaged data. The parts below take such a value as 0.
  bool HasCalendarDateTime() const;
  // Whole days of DateTime when it is positive, else 0: the day store's name.
  int32_t GetDayNumber() const;
  int GetYear() const;
  int GetMonth() const;      // 0 = January
  int GetWeek() const;       // Sunday weeks, 0 = the week of 1 January
  int GetDayOfWeek() const;  // 0 = Sunday
  int GetHour() const;
  // DateTime in whole minutes, seconds, milliseconds, rounded half to even.
  int64_t GetMinuteNumber() const;
  int64_t GetSecondNumber() const;
  int64_t GetMillisecondNumber() const;

  // The extension of a URL hit's Resource (".html", or "/" for a path that
  // ends with one), or the protocol's fixed extension. A view into the hit or
  // the constant table.
  std::string_view GetExtension() const;
  // Resource without leading "RE:"/"FW:" marks and separators; a view.
  std::string_view GetSubject() const;
  // The top-level domain of Destination.
  std::string GetDomain() const;
  // The search words of Query, or empty; `text` is reused.
  void GetKeywords(std::string& text) const;
  uint64_t GetTransferred() const { return uint64_t{block_.BytesIn} + block_.BytesOut; }
  // The URL of the hit (prefix, host, path); `text` is reused.
  void GetURL(std::string& text) const;
  std::string_view GetPrefix() const;
  bool HasContent() const { return content_ != nullptr || block_.ContentOffset >= 0; }

  bool IsSucceeded() const { return StatusIsSucceeded(block_.Status); }
  bool IsBlocked() const { return StatusIsBlocked(block_.Status); }
  bool IsCached() const { return StatusIsCached(block_.Status); }
  bool IsStatusFlagged() const {
    return block_.Status == kStatusFailed || block_.Status == kStatusBlocked;
  }

  // The stored block as raw bytes (no type byte, no key).
  void Define(TAdvFiler& filer) override;
  // Clear, then Define.
  void Load(TAdvFiler& filer) override;
  void Save(TAdvFiler& filer) override;
  // Texts, addresses, the block and the match fields; not Content.
  void Assign(const TAdvObject* source) override;

  // The block straight from or to stored bytes (THitStore's path).
  // The same as Clear, then the block decoded (which sets every field).
  void LoadBlock(const uint8_t* bytes) {
    ClearAllButBlock();
    block_.Decode(bytes);
  }
  void SaveBlock(uint8_t* bytes) const { block_.Encode(bytes); }

  // The texts and addresses as the hit can give them. A plain hit answers its
  // own fields; a hit bound to a storage first fetches what it only holds as a
  // dictionary index (TTalladorHit).
  virtual std::string_view GetSource() { return source_; }
  virtual std::string_view GetDestination() { return destination_; }
  virtual std::string_view GetResource() { return resource_; }
  virtual std::string_view GetQuery() { return query_; }
  virtual std::string_view GetAgent() { return agent_; }
  virtual std::string_view GetReferer() { return referer_; }
  virtual std::string_view GetMethod() { return method_; }
  virtual uint32_t GetSourceAddress() { return source_address_; }
  virtual uint32_t GetDestinationAddress() { return destination_address_; }
  // The extension and the search words of the hit; `text` is reused.
  virtual void GetExtensionText(std::string& text) { text.assign(GetExtension()); }
  virtual void GetKeywordText(std::string& text) { GetKeywords(text); }

  // --- Texts ---
  std::string_view Source() const { return source_; }
  void SetSource(std::string_view text) { source_.Assign(text); }
  std::string_view Destination() const { return destination_; }
  void SetDestination(std::string_view text) { destination_.Assign(text); }
  std::string_view Resource() const { return resource_; }
  void SetResource(std::string_view text) { resource_.Assign(text); }
  std::string_view Query() const { return query_; }
  void SetQuery(std::string_view text) { query_.Assign(text); }
  std::string_view Agent() const { return agent_; }
  void SetAgent(std::string_view text) { agent_.Assign(text); }
  std::string_view Referer() const { return referer_; }
  void SetReferer(std::string_view text) { referer_.Assign(text); }
  std::string_view Category() const { return category_; }
  void SetCategory(std::string_view text) { category_.Assign(text); }
  std::string_view Method() const { return method_; }
  void SetMethod(std::string_view text) { method_.Assign(text); }

  // Captured content supplied by the format; borrowed, may be none.
  TAdvStream* Content() const { return content_; }
  void SetContent(TAdvStream* content) { content_ = content; }

  uint32_t SourceAddress() const { return source_address_; }
  void SetSourceAddress(uint32_t address) { source_address_ = address; }
  uint32_t DestinationAddress() const { return destination_address_; }
  void SetDestinationAddress(uint32_t address) { destination_address_ = address; }

  int32_t MatchPosition() const { return match_position_; }
  void SetMatchPosition(int32_t position) { match_position_ = position; }
  uint32_t MatchLength() const { return match_length_; }
  void SetMatchLength(uint32_t length) { match_length_ = length; }

  // --- The stored block ---
  const THitBlock& Block() const { return block_; }
  THitBlock& Block() { return block_; }

  uint8_t Protocol() const { return block_.Protocol; }
  void SetProtocol(uint8_t protocol) { block_.Protocol = protocol; }
  uint8_t Status() const { return block_.Status; }
  void SetStatus(uint8_t status) { block_.Status = status; }
  int16_t StatusCode() const { return block_.StatusCode; }
  void SetStatusCode(int16_t code) { block_.StatusCode = code; }
  double DateTime() const { return block_.DateTime; }
  void SetDateTime(double date_time) { block_.DateTime = date_time; }
  uint32_t BytesIn() const { return block_.BytesIn; }
  void SetBytesIn(uint32_t bytes) { block_.BytesIn = bytes; }
  uint32_t BytesOut() const { return block_.BytesOut; }
  void SetBytesOut(uint32_t bytes) { block_.BytesOut = bytes; }
  uint16_t SourcePort() const { return block_.SourcePort; }
  void SetSourcePort(uint16_t port) { block_.SourcePort = port; }
  uint16_t DestinationPort() const { return block_.DestinationPort; }
  void SetDestinationPort(uint16_t port) { block_.DestinationPort = port; }
  uint32_t Duration() const { return block_.Duration; }
  void SetDuration(uint32_t duration) { block_.Duration = duration; }
  int64_t ContentOffset() const { return block_.ContentOffset; }
  void SetContentOffset(int64_t offset) { block_.ContentOffset = offset; }

  uint32_t MethodIndex() const { return block_.MethodIndex; }
  uint32_t SourceAddressIndex() const { return block_.SourceAddressIndex; }
  uint32_t DestinationAddressIndex() const { return block_.DestinationAddressIndex; }
  uint32_t SourceIndex() const { return block_.SourceIndex; }
  uint32_t DestinationIndex() const { return block_.DestinationIndex; }
  uint32_t QueryIndex() const { return block_.QueryIndex; }
  uint32_t AgentIndex() const { return block_.AgentIndex; }
  uint32_t RefererIndex() const { return block_.RefererIndex; }
  uint32_t ExtensionIndex() const { return block_.ExtensionIndex; }
  uint32_t KeywordIndex() const { return block_.KeywordIndex; }
  uint32_t ResourceIndex() const { return block_.ResourceIndex; }
  int32_t ProfileIndex() const { return block_.ProfileIndex; }

  // The storage whose dictionaries the index fields point into: set on a
  // hit bound to a storage (TTalladorHit), none on a hit that holds its
  // texts itself. Counting reads it on every hit, so it is a plain field,
  // not a class test. Not copied by Assign; loading a record keeps it.
  const TStorage* IndexedStorage() const { return indexed_storage_; }

 protected:
  void SetIndexedStorage(const TStorage* storage) { indexed_storage_ = storage; }

 private:
  // Each text spelt out: a loop over a list of the texts is kept as a loop
  // through pointers on the stack, and a hit is cleared for every line.
  void ClearAllButBlock() {
    source_.Clear();
    destination_.Clear();
    resource_.Clear();
    query_.Clear();
    agent_.Clear();
    referer_.Clear();
    category_.Clear();
    method_.Clear();
    content_ = nullptr;
    source_address_ = 0;
    destination_address_ = 0;
    match_position_ = -1;
    match_length_ = 0;
  }

  THitText source_;
  THitText destination_;
  THitText resource_;
  THitText query_;
  THitText agent_;
  THitText referer_;
  THitText category_;
  THitText method_;
  TAdvStream* content_ = nullptr;
  uint32_t source_address_ = 0;
  uint32_t destination_address_ = 0;
  THitBlock block_;
  int32_t match_position_ = 0;
  uint32_t match_length_ = 0;
  const TStorage* indexed_storage_ = nullptr;
};

// --- THits -----------------------------------------------------------------------

class THits : public TAdvList {
  ADV_CLASS(THits, TAdvList)

  THits() = default;

  THit* GetHit(int32_t index) const { return static_cast<THit*>(GetObject(index)); }
  const TAdvClassInfo& ItemClass() const override { return THit::ClassInfo(); }

  // Each answers <0, 0 or >0; all but CompareByDate break ties by date.
  static int CompareByProtocol(const THit* a, const THit* b);
  static int CompareByDate(const THit* a, const THit* b);
  static int CompareBySource(const THit* a, const THit* b);
  static int CompareBySourceAddress(const THit* a, const THit* b);
  static int CompareBySourcePort(const THit* a, const THit* b);
  static int CompareByDestination(const THit* a, const THit* b);
  static int CompareByDestinationAddress(const THit* a, const THit* b);
  static int CompareByDestinationPort(const THit* a, const THit* b);
  static int CompareByResource(const THit* a, const THit* b);
  static int CompareByQuery(const THit* a, const THit* b);
  static int CompareByAgent(const THit* a, const THit* b);
  static int CompareByReferer(const THit* a, const THit* b);
  static int CompareByCategory(const THit* a, const THit* b);
  static int CompareByBytesIn(const THit* a, const THit* b);
  static int CompareByBytesOut(const THit* a, const THit* b);
  static int CompareByDuration(const THit* a, const THit* b);
  static int CompareByStatus(const THit* a, const THit* b);
  static int CompareByContent(const THit* a, const THit* b);
  static int CompareByMethod(const THit* a, const THit* b);

  void SortByProtocol() { SortWith(&CompareByProtocol); }
  void SortByDate() { SortWith(&CompareByDate); }
  void SortBySource() { SortWith(&CompareBySource); }
  void SortBySourceAddress() { SortWith(&CompareBySourceAddress); }
  void SortBySourcePort() { SortWith(&CompareBySourcePort); }
  void SortByDestination() { SortWith(&CompareByDestination); }
  void SortByDestinationAddress() { SortWith(&CompareByDestinationAddress); }
  void SortByDestinationPort() { SortWith(&CompareByDestinationPort); }
  void SortByResource() { SortWith(&CompareByResource); }
  void SortByQuery() { SortWith(&CompareByQuery); }
  void SortByAgent() { SortWith(&CompareByAgent); }
  void SortByCategory() { SortWith(&CompareByCategory); }
  void SortByBytesIn() { SortWith(&CompareByBytesIn); }
  void SortByBytesOut() { SortWith(&CompareByBytesOut); }
  void SortByDuration() { SortWith(&CompareByDuration); }
  void SortByStatus() { SortWith(&CompareByStatus); }
  void SortByContent() { SortWith(&CompareByContent); }
  void SortByReferer() { SortWith(&CompareByReferer); }
  void SortByMethod() { SortWith(&CompareByMethod); }

 protected:
  void SortWith(int (*compare)(const THit*, const THit*));
};
