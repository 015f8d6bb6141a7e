#pragma once

// The ISA Server logs: the native web-proxy log of ISA 2000 (the Microsoft
// Proxy layout with the sizes exchanged), the W3C logs of ISA 2000 and
// 2004/2006, the comma-separated ISA 2004 log, and the 2004/2006 firewall log
// whose connections are told in several records that are joined into one hit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "foundation/persistence/AdvHashes.h"
#include "loader/CommonFormats.h"
#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/formats/MicrosoftProxyFormats.h"
#include "model/hits/Hits.h"

class TMicrosoftISAServerNativeFormat : public TMicrosoftProxyFormat {
  ADV_CLASS(TMicrosoftISAServerNativeFormat, TMicrosoftProxyFormat)
  ADV_FORMAT_NAME("ISA Native")

  TMicrosoftISAServerNativeFormat();

  // No tab, and a head beginning with "-, " (any case) or a digit, or naming
  // "w3proxy".
  static bool Recognise(std::string_view head);

  // ISA's own result codes first, then the proxy's rule.
  int GetStatus() override;
  // The proxy's site; the server column when that is "-".
  std::string_view GetSite() override;

 protected:
  ~TMicrosoftISAServerNativeFormat() override = default;
};

class TMicrosoftISAServerW3CFormat : public TCommonFormat {
  ADV_CLASS(TMicrosoftISAServerW3CFormat, TCommonFormat)
  ADV_FORMAT_NAME("ISA W3C")

  TMicrosoftISAServerW3CFormat();

  bool CheckSoftware(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  // Everything unmapped; "filter-rule", "source-ip" and "destination-ip";
  // then the alternate names and the table's names, by column name in any
  // case.
  void MapFields(const THeaderNames& names) override;

  // "yyyy-mm-dd" whatever the loader's date order; raises "Unable to
  // detect date format of '%s'" when the text is no such date.
  TDateTime GetDate() override;
  int GetStatus() override;
  // Secure Web for a tunnel ("SSL" in the protocol column).
  int GetProtocol() override;
  // A tunnel's site is the "host:port" of its URL column.
  std::string_view GetSite() override;
  int GetSitePort() override;

  int32_t FilterRuleColumn() const { return filter_rule_; }

 protected:
  ~TMicrosoftISAServerW3CFormat() override = default;

  // The first column of the header line named `name` (any case), -1 when
  // none.
  int32_t ColumnNamed(std::string_view name) const;
  // Names mapped before the table's own; none here.
  virtual void MapAlternateNames() {}

 private:
  int32_t filter_rule_ = 0;
  bool secure_tunnel_ = false;
  int32_t tunnel_port_ = 0;
  // Lines repeat their date: the last date text read and its date, kept
  // from line to line (the layout's reading of a text never changes).
  std::string last_date_text_;
  TDateTime last_date_ = 0;
  bool last_date_read_ = false;
};

class TMicrosoftISA2004W3CFormat : public TMicrosoftISAServerW3CFormat {
  ADV_CLASS(TMicrosoftISA2004W3CFormat, TMicrosoftISAServerW3CFormat)
  ADV_FORMAT_NAME("ISA 2004 W3C")

  static bool Recognise(std::string_view head);

  bool CheckSoftware(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  // "ip:port" sources and destinations split.
  bool GetUserDetails(THit& hit) override;
  bool GetSiteDetails(THit& hit) override;
  int GetStatusCode() override;

 protected:
  ~TMicrosoftISA2004W3CFormat() override = default;
  // The ISA 2000 names, where the log has them.
  void MapAlternateNames() override;
};

class TMicrosoftISA2004Format : public TCustomFormat {
  ADV_CLASS(TMicrosoftISA2004Format, TCustomFormat)
  ADV_FORMAT_NAME("ISA 2004")

  TMicrosoftISA2004Format();

  // More than 24 ", " counted up to the first carriage return.
  static bool Recognise(std::string_view head);

  // More than 24 fields.
  bool IsValid() override;
  int GetStatus() override;
  bool GetUserDetails(THit& hit) override;
  bool GetSiteDetails(THit& hit) override;
  int GetStatusCode() override;

 protected:
  ~TMicrosoftISA2004Format() override = default;
};

// An open firewall connection: its ID and the last "Intermediate" record.
// A connection still open at the end of an import is handed out then (so a
// log that ends there loses nothing) and stays open: the next import of the
// input goes on with it, and what it carries from then on is handed out
// once more, as the bytes and time added since (its counts are running
// totals), when it ends or at that import's end. What was handed out is kept
// with the input (its resume state), so that the next import goes on with it
// in a later run of the program too.
class TIsaFirewallHit : public THashable {
  ADV_CLASS(TIsaFirewallHit, THashable)

  // The last record; none once handed out and not updated since.
  const THit* Hit() const { return hit_.get(); }
  // Keeps a copy of `hit` (the entry's own, reused).
  void SetHit(const THit& hit);
  // Handed out at an import's end already.
  bool Counted() const { return counted_; }
  // To be handed out at an import's end: never counted, or updated since.
  bool Pending() const { return hit_ != nullptr; }
  // The copy is handed out: its bytes and time are counted, the copy goes.
  void SetCounted();
  // `hit` less what was counted already (nothing of it when never counted);
  // false when it adds nothing.
  bool TakeRest(THit& hit) const;
  // What was counted, once counted: bytes in and out, duration.
  uint32_t CountedIn() const { return counted_in_; }
  uint32_t CountedOut() const { return counted_out_; }
  uint32_t CountedDuration() const { return counted_duration_; }
  // Counted with these figures at an earlier run's import, nothing pending.
  void SetCountedFigures(uint32_t in, uint32_t out, uint32_t duration);

 protected:
  ~TIsaFirewallHit() override = default;

 private:
  TRef<THit> hit_;
  bool counted_ = false;
  uint32_t counted_in_ = 0;
  uint32_t counted_out_ = 0;
  uint32_t counted_duration_ = 0;
};

class TIsaFirewallTable : public THash {
  ADV_CLASS(TIsaFirewallTable, THash)

  const TAdvClassInfo& ItemClass() const override { return TIsaFirewallHit::ClassInfo(); }
  TIsaFirewallHit* FindConnection(std::string_view id) const {
    return static_cast<TIsaFirewallHit*>(Find(id));
  }

  // The connections handed out already, in the form kept with the input: a
  // first line "ISA firewall connections", then one line a connection, its
  // ID, bytes in, bytes out and duration counted, separated by tabs. An ID
  // longer than kMaxKeptId bytes, or holding a tab or a line end, is not
  // kept. Empty when there is none.
  static constexpr std::size_t kMaxKeptId = 255;
  std::string KeptForm() const;
  // Takes the connections of a kept form into the table, which must be
  // empty. A form that does not read as one (damaged, another format's, more
  // connections than `limit`) adds none and answers false; an empty form
  // adds none and answers true.
  bool TakeKeptForm(std::string_view form, int32_t limit);

 protected:
  ~TIsaFirewallTable() override = default;
};

class TMicrosoftISA2004FirewallW3CFormat : public TMicrosoftISA2004W3CFormat {
  ADV_CLASS(TMicrosoftISA2004FirewallW3CFormat, TMicrosoftISA2004W3CFormat)
  ADV_FORMAT_NAME("ISA 2004 Firewall W3C")

  // At most this many connections are joined at once (each keeps a whole
  // hit, about 2 KB); records of further ones give their hits one by one.
  static constexpr int32_t kMaxOpenConnections = 10000;

  TMicrosoftISA2004FirewallW3CFormat();

  static bool Recognise(std::string_view head) {
    return TMicrosoftISA2004W3CFormat::Recognise(head) &&
           head.find("connection ID") != std::string_view::npos;
  }

  // Reading goes on with the connections the input kept when this format
  // has none (a later run of the program).
  void Open() override;
  // The connections handed out so far are kept with the input.
  void Close() override;
  // The input restarts: so do its connections.
  void Reset() override;
  // The lines; at their end, each connection left open that has something
  // not yet counted.
  bool More() override;
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  // Joins the records of a connection: Establish and Intermediate give no
  // hit (the last Intermediate is kept), Terminate gives the hit (only what
  // it adds for a connection counted at an earlier import's end).
  bool ParseLine(std::string_view line, THit& hit) override;
  // A "#Fields:" line needs "connection ID" and "action" columns.
  bool ParseHeader(std::string_view line) override;
  // "Denied" is Blocked.
  int GetStatus() override;

  TIsaFirewallTable& Connections() { return *connections_; }
  const std::vector<std::string>& HeaderNames() const { return header_names_; }

 protected:
  ~TMicrosoftISA2004FirewallW3CFormat() override = default;

 private:
  // The iterator onto the next connection with something to hand out.
  void SkipCounted();

  std::vector<std::string> header_names_;
  int32_t connection_column_ = 0;
  int32_t action_column_ = 0;
  TRef<TIsaFirewallTable> connections_;
  TRef<TAdvHashIterator> iterator_;
  bool cap_reported_ = false;
};
