#pragma once

// TPage, one page view: the hits of one user that the page analysis joins
// into one viewed page. A page keeps the fields of its representative hit,
// the times of its first and latest hit, and the sums of the joined hits;
// and TPages, an owning list of pages with its comparers.
//
// The sums are kept in 64 bits, so a long download never wraps them; a page
// written as a hit record (PageToHit) has them held at the largest 32-bit
// value instead.
//
// Stored form (Define), after TAdvPersistent's, in this order:
//   "Start" Integer64, "Last" Integer64, "Protocol" Integer8,
//   "Source" String, "SourceAddress" Cardinal, "SourcePort" Integer16,
//   "Destination" String, "DestinationAddress" Cardinal,
//   "DestinationPort" Integer16, "Resource" String, "Query" String,
//   "Agent" String, "Status" Integer8, "Category" String,
//   "BytesIn" Integer64, "BytesOut" Integer64, "Hits" Integer64,
//   "Duration" Integer64, "ContentOffset" Integer64
// (the ports as their 16 bits, signed).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvDates.h"
#include "model/hits/Hits.h"

class TPage : public TAdvPersistent {
  ADV_CLASS(TPage, TAdvPersistent)

  // Cleared (Clear), with a new creation number.
  TPage();

  // Protocol 10, status 0, texts empty, addresses, ports, sums and both
  // times 0, content offset -1. The creation number stays.
  virtual void Clear();

  // The lower-cased destination (URL protocols only), then the lower-cased
  // resource, and a terminator, into `buffer` (THit::kKeyCapacity + 1 bytes
  // at least). Answers the length.
  std::size_t GetKey(char* buffer) const;
  // By Last, ties by creation number: two pages never compare equal.
  int CompareTo(const TPage& other) const;

  // Start as a date-time, and the parts of that date.
  double GetDateTime() const { return static_cast<double>(start_) / kMillisecondsPerDay; }
  int32_t GetDayNumber() const;
  int GetYear() const;
  int GetMonth() const;      // 0 = January
  int GetWeek() const;       // Sunday weeks, zero-based
  int GetDayOfWeek() const;  // 0 = Sunday
  int GetHour() const;
  int64_t GetTime() const { return start_; }

  // As THit's, on the page's own fields.
  std::string_view GetExtension() const;
  // The letters behind the last dot of Destination; empty without one.
  std::string GetDomain() const;
  uint64_t GetTransferred() const { return bytes_in_ + bytes_out_; }
  // The search words of Query, split on "=" first (see Pages.cpp).
  void GetKeywords(std::string& text) const;
  void GetURL(std::string& text) const;
  std::string_view GetPrefix() const;
  std::string_view GetSubject() const;

  // Protocol, source, source address, destination, its address and port,
  // resource, query, agent, status and category of the hit (not the source
  // port, the times or the sums). The hit's own fields: a storage-bound hit
  // has its texts fetched first by the caller.
  void SetFromHit(const THit& hit);
  // The same fields from another page, the source port too.
  void CopyFrom(const TPage& page);
  // The hit's bytes in and out and duration added, and one hit counted.
  void AddHit(const THit& hit);
  // The other page's sums added.
  void AddPage(const TPage& page);
  bool HasContent() const { return content_offset_ >= 0; }

  // Every field but the creation number.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  // --- Fields ---
  int64_t Start() const { return start_; }
  void SetStart(int64_t time) { start_ = time; }
  int64_t Last() const { return last_; }
  void SetLast(int64_t time) { last_ = time; }
  uint8_t Protocol() const { return protocol_; }
  void SetProtocol(uint8_t protocol) { protocol_ = protocol; }
  std::string_view Source() const { return source_; }
  void SetSource(std::string_view text) { source_.Assign(text); }
  uint32_t SourceAddress() const { return source_address_; }
  void SetSourceAddress(uint32_t address) { source_address_ = address; }
  uint16_t SourcePort() const { return source_port_; }
  void SetSourcePort(uint16_t port) { source_port_ = port; }
  std::string_view Destination() const { return destination_; }
  void SetDestination(std::string_view text) { destination_.Assign(text); }
  uint32_t DestinationAddress() const { return destination_address_; }
  void SetDestinationAddress(uint32_t address) { destination_address_ = address; }
  uint16_t DestinationPort() const { return destination_port_; }
  void SetDestinationPort(uint16_t port) { destination_port_ = port; }
  std::string_view Resource() const { return resource_; }
  void SetResource(std::string_view text) { resource_.Assign(text); }
  std::string_view Query() const { return query_; }
  void SetQuery(std::string_view text) { query_.Assign(text); }
  std::string_view Agent() const { return agent_; }
  void SetAgent(std::string_view text) { agent_.Assign(text); }
  uint8_t Status() const { return status_; }
  void SetStatus(uint8_t status) { status_ = status; }
  std::string_view Category() const { return category_; }
  void SetCategory(std::string_view text) { category_.Assign(text); }
  uint64_t BytesIn() const { return bytes_in_; }
  void SetBytesIn(uint64_t bytes) { bytes_in_ = bytes; }
  uint64_t BytesOut() const { return bytes_out_; }
  void SetBytesOut(uint64_t bytes) { bytes_out_ = bytes; }
  int64_t Hits() const { return hits_; }
  void SetHits(int64_t hits) { hits_ = hits; }
  // Milliseconds.
  uint64_t Duration() const { return duration_; }
  void SetDuration(uint64_t duration) { duration_ = duration; }
  int64_t ContentOffset() const { return content_offset_; }
  void SetContentOffset(int64_t offset) { content_offset_ = offset; }

  // Orders pages made at the same Last: a page made later is higher. Fresh
  // for every page made and every page a pool hands out again.
  uint64_t CreationNumber() const { return creation_; }
  void Renumber();

 private:
  // The open-page order of a page analysis: the neighbours with a later and
  // an earlier Last.
  friend class TPageAnalysis;
  TPage* newer_ = nullptr;
  TPage* older_ = nullptr;

  int64_t start_ = 0;
  int64_t last_ = 0;
  uint64_t creation_ = 0;
  THitText source_;
  THitText destination_;
  THitText resource_;
  THitText query_;
  THitText agent_;
  THitText category_;
  uint64_t bytes_in_ = 0;
  uint64_t bytes_out_ = 0;
  uint64_t duration_ = 0;
  int64_t hits_ = 0;
  int64_t content_offset_ = -1;
  uint32_t source_address_ = 0;
  uint32_t destination_address_ = 0;
  uint16_t source_port_ = 0;
  uint16_t destination_port_ = 0;
  uint8_t protocol_ = kProtocolUnknown;
  uint8_t status_ = 0;
};

// The hit record a page is written as: the page's texts and addresses, its
// Start as the date-time, its sums held at the largest 32-bit value, no
// status code, method, referer or profile.
void PageToHit(const TPage& page, THit& hit);

class TPages : public TAdvList {
  ADV_CLASS(TPages, TAdvList)

  TPages() = default;

  TPage* GetPage(int32_t index) const { return static_cast<TPage*>(GetObject(index)); }
  const TAdvClassInfo& ItemClass() const override { return TPage::ClassInfo(); }
  // TPage::CompareTo.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
  // Neighbours are exchanged; otherwise the pages between shift by one and
  // the moved page lands at `to`.
  void Move(int32_t from, int32_t to);

  // Each answers <0, 0 or >0; all but CompareByDate break ties by date.
  static int CompareByProtocol(const TPage* a, const TPage* b);
  static int CompareByDate(const TPage* a, const TPage* b);
  static int CompareBySource(const TPage* a, const TPage* b);
  static int CompareBySourceAddress(const TPage* a, const TPage* b);
  static int CompareBySourcePort(const TPage* a, const TPage* b);
  static int CompareByDestination(const TPage* a, const TPage* b);
  static int CompareByDestinationAddress(const TPage* a, const TPage* b);
  static int CompareByDestinationPort(const TPage* a, const TPage* b);
  static int CompareByResource(const TPage* a, const TPage* b);
  static int CompareByQuery(const TPage* a, const TPage* b);
  static int CompareByAgent(const TPage* a, const TPage* b);
  static int CompareByCategory(const TPage* a, const TPage* b);
  static int CompareByBytesIn(const TPage* a, const TPage* b);
  static int CompareByBytesOut(const TPage* a, const TPage* b);
  static int CompareByDuration(const TPage* a, const TPage* b);
  static int CompareByStatus(const TPage* a, const TPage* b);
  static int CompareByContent(const TPage* a, const TPage* b);

  // Sorts by one of the comparers.
  void SortWith(int (*compare)(const TPage*, const TPage*));
};
