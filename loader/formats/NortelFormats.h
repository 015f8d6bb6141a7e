#pragma once

// The Nortel Contivity VPN switch's HTTP filter log. Every line has a
// 49-character header (day, date "mm/dd/yyyy", time, ...), one character
// more, then the message. A connection is told over several lines, joined
// here through two tables:
//   Rule[Web] [10.0.0.5:1025-192.0.2.10:80, tcp]: Allow        the rule's verdict
//   conn_id[17] (10.0.0.5:1025-192.0.2.10:80) http GET /index.html
//   conn_id[17]  HTTP Host: www.example.com                    (and "HTTP Referer: ")
//   conn_id[17]  HTTP/1.1 404 Not Found                        gives the hit
// The rule line waits in the rule table under its addresses until its
// connection line moves it to the connection table under the connection's
// id; the "HTTP/" line completes it. Both tables are bounded: when one is
// full, its oldest entry is dropped (the first drop of an import is told).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "loader/TextFormats.h"

// What the lines of one connection told so far.
class TNortelItem : public THashable {
  ADV_CLASS(TNortelItem, THashable)

  TNortelItem() = default;

  // "user address:port-site address:port".
  std::string Address;
  std::string ConnectionId;
  TDateTime DateTime = 0;
  // The rule's verdict ("Allow" lets the connection through).
  std::string Action;
  std::string Host;
  uint8_t Protocol = 10;
  std::string Resource;
  std::string Referer;
  int16_t StatusCode = 0;
  std::string Method;
  // In its table: false once the entry left it.
  bool Waiting = false;

  // Every field back to a new entry's, keeping the texts' room.
  void Empty();

 protected:
  ~TNortelItem() override = default;
};

class TNortelTable : public THash {
  ADV_CLASS(TNortelTable, THash)

  TNortelTable() = default;

  const TAdvClassInfo& ItemClass() const override { return TNortelItem::ClassInfo(); }
  TNortelItem* Get(std::string_view key) const { return static_cast<TNortelItem*>(Find(key)); }

 protected:
  ~TNortelTable() override = default;
};

class TNortelContivityFormat : public TTextFormat {
  ADV_CLASS(TNortelContivityFormat, TTextFormat)

  // The entries each table keeps at most.
  static constexpr int32_t kDefaultCapacity = 100000;

  TNortelContivityFormat();

  // Any head: the loader's only format.

  // A new import tells its first drop again.
  void Open() override;
  // Forgets the waiting entries: the log is read again from its start.
  void Reset() override;
  // Only the "HTTP/" line of a connection whose rule and connection lines
  // were read gives a hit. A port that is no whole number raises.
  bool ParseLine(std::string_view line, THit& hit) override;

  int32_t WaitingRules() const { return rules_.table->Count(); }
  int32_t WaitingConnections() const { return connections_.table->Count(); }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }

 protected:
  ~TNortelContivityFormat() override = default;

 private:
  // A table with its entries in the order they came in (those that left
  // the table stay there, no longer waiting, until they are swept to the
  // front and out) and the entries it let go, kept to be used again; in
  // steady reading nothing is allocated.
  struct TWaiting {
    TRef<TNortelTable> table;
    std::vector<TRef<TNortelItem>> order;
    std::size_t head = 0;
    std::vector<TRef<TNortelItem>> spares;
  };

  // The entry under the key, made when missing (dropping the table's
  // oldest when it is full).
  TNortelItem& Obtain(TWaiting& waiting, std::string_view key, const char* what);
  // The entry leaves its table.
  void Retire(TWaiting& waiting, TNortelItem& item);
  // Entries that left the table are taken out of the order: from its front,
  // and all of them once they outnumber the waiting ones.
  void SweepOrder(TWaiting& waiting);
  // An entry out of the order: emptied among the spares, or let go.
  void KeepSpare(TWaiting& waiting, TRef<TNortelItem> item);
  void ReadRule(std::string_view header, std::string_view message);
  void ReadConnection(std::string_view message);
  bool ReadHTTP(std::string_view id, std::string_view rest, THit& hit);
  void FillHit(const TNortelItem& item, THit& hit);

  TWaiting rules_;
  TWaiting connections_;
  int32_t capacity_ = kDefaultCapacity;
  int64_t dropped_ = 0;
};
