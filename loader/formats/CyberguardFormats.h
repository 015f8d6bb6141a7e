#pragma once

// The Cyberguard firewall: its connection log, whose events for one
// connection are spread over several lines and joined here through a table
// of open connections; its short filter log (version 5.1); and the syslog
// lines of its SG300 router.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/objects/AdvObjects.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/MailAssembly.h"

class THit;

// Connection lines: date, time, -, event, connection id, then the event's
// fields. Only "EndSession" gives a hit, of all the connection told since
// its "BeginTcpSession"; a connection begun in one input and ended in a
// later one of the same import is joined.
class TCyberguardFormat : public TFieldFormat {
  ADV_CLASS(TCyberguardFormat, TFieldFormat)
  ADV_FORMAT_NAME("Cyberguard")

  // The open connections kept at most; beyond, the oldest is dropped (a
  // connection that never ends would stay for good), told once an import.
  static constexpr int32_t kDefaultCapacity = 100000;

  TCyberguardFormat();

  // Opens reading; the drops at the cap are told anew.
  void Open() override;

  // A line of 4 fields or fewer warns "Found only %d fields, was expecting
  // at least 5" (level 2). A malformed port of "BeginTcpSession" fails the
  // line. Dates are taken less the loader's offset.
  bool ParseLine(std::string_view line, THit& hit) override;

  int32_t OpenConnections() const { return static_cast<int32_t>(connections_.size()); }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }

 protected:
  ~TCyberguardFormat() override = default;

 private:
  struct TConnection {
    TRef<THit> hit;
    // The bytes the responses told, summed wide and clamped into the hit.
    int64_t bytes_in = 0;
  };
  // Keys are the ids in lower case (ids are compared in any case).
  struct TKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  using TConnections = std::unordered_map<std::string, TConnection, TKeyHash, std::equal_to<>>;

  TConnection& Begin(const THit& like);
  void Apply(TConnection& connection, std::string_view event);
  bool End(TConnections::iterator at, THit& hit);
  TDateTime LineDateTime();

  TConnections connections_;
  // Entries of ended connections, kept to be filled again by the next ones
  // (their hits and keys reused rather than made anew).
  std::vector<TConnections::node_type> spare_;
  TOpenOrder begun_;
  int32_t capacity_ = kDefaultCapacity;
  // Connections dropped at the cap in this import.
  int64_t dropped_ = 0;
  std::string key_;  // the current line's id in lower case, reused
  std::string user_;  // the ended connection's user, reused
};

// Filter lines of exactly 10 fields: date, time, action ("P" passed, else
// blocked), ..., source, destination, protocol, source port, destination
// port.
class TCyberguard51Format : public TFieldFormat {
  ADV_CLASS(TCyberguard51Format, TFieldFormat)
  ADV_FORMAT_NAME("Cyberguard 5.1")

  TCyberguard51Format();

  // The third word of the head begins with "D", "P", "d" or "p".
  static bool Recognise(std::string_view head);

  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TCyberguard51Format() override = default;
};

// SG300 syslog lines of four tab-separated columns (date-time, -, router
// address, message): packets received or not, network error reports and
// dropped packets each give a Socks hit.
class TCyberguardSnapgearFormat : public TFieldFormat {
  ADV_CLASS(TCyberguardSnapgearFormat, TFieldFormat)
  ADV_FORMAT_NAME("Cyberguard SG300 Snapgear Router")

  // The head holds "SG300" and "]:".
  static bool Recognise(std::string_view head);

  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TCyberguardSnapgearFormat() override = default;

 private:
  // Source and destination texts from the addresses.
  void NameSides(THit& hit);
};
