#pragma once

// The mail and web content filters' logs of the MIMESweeper family.
//
// "MailSweeper": one line per message, a bracketed time and date, then
// blank-separated fields, those with blanks in single quotes:
//   [10:00:01 AM 01/05/2026] in 4711 'ann@example.com' x 'bob@example.org,carol@example.org' x 'Hello' f10 ...
// (field 3 the message id, 5 the sender, 7 the recipients, 9 the subject,
// 13 the size); each recipient becomes a mail hit with its share of the
// line's bytes. With the loader's Profile option, the field after
// "classification" becomes the hits' category.
//
// "MailSweeper 5" and "MIMESweeper for SMTP 5.1": tab-separated columns
// (date and time, direction, user, classification, size, recipient,
// subject).
//
// "WebSweeper": the common log layout; "WebSweeper 4": tab-separated lines
// where a request and its response come separately under one transaction
// id. The requests waiting for their response are the loader's table
// (stored with its settings, so a response read in a later run still
// finds its request), capped and recycled.
//
// "MIMESweeper For Web" and "MIMESweeper Web Appliance": W3C-style logs
// whose "#Fields:" line is blank-separated while the data are tab-separated;
// "MIMESweeper Web Appliance (No Header)": the appliance's columns without
// header lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvStringMatches.h"
#include "loader/CommonFormats.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/MailAssembly.h"
#include "loader/formats/NetscapeFormats.h"

class TAdvFactory;

// WebSweeper 4's requests waiting for their response: transaction id (any
// case) to request text, sorted. At most Capacity entries stay: one more
// forgets the oldest (those stored by an earlier run first, by id); entries
// that leave are used again.
class TWebSweeperTable : public TAdvStringMatch {
  ADV_CLASS(TWebSweeperTable, TAdvStringMatch)

  static constexpr int32_t kDefaultCapacity = 65536;

  TWebSweeperTable();

  // Keeps the request of the transaction (replacing an earlier one).
  void Remember(std::string_view id, std::string_view request);
  // Moves the transaction's request into `request` and forgets it; false
  // when there is none.
  bool Take(std::string_view id, std::string& request);
  void Clear() override;

  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }
  // Requests forgotten for want of room since the table was made, and the
  // id of the last one.
  int64_t DroppedCount() const { return dropped_; }
  const std::string& LastDropped() const { return last_dropped_; }

 protected:
  ~TWebSweeperTable() override = default;

 private:
  void Forget(int32_t index);
  // Below the cap: the oldest requests still waiting are forgotten.
  void MakeRoom();
  void PushOrder(std::string_view id);
  // The ids of requests no longer waiting leave the order.
  void SweepOrder();

  // The ids in the order they were kept: a ring whose texts keep their
  // room, so keeping the order allocates nothing once warm. Ids of requests
  // answered since are passed over and swept out once they outnumber the
  // table.
  std::vector<std::string> order_;
  std::size_t order_head_ = 0;
  std::size_t order_used_ = 0;
  std::vector<TMatchItem> spares_;
  int32_t capacity_ = kDefaultCapacity;
  int64_t dropped_ = 0;
  std::string last_dropped_;
};

// Registers the classes the MIMESweeper loader stores.
void RegisterMIMESweeperClasses(TAdvFactory& factory);

class TMailSweeperFormat : public TFieldFormat {
  ADV_CLASS(TMailSweeperFormat, TFieldFormat)
  ADV_FORMAT_NAME("MailSweeper")

  TMailSweeperFormat();

  // The head begins with "[".
  static bool Recognise(std::string_view head) { return head.starts_with('['); }

  // The next recipient's hit while the last line's are waiting; else one
  // line, and when it gives no hit, its first recipient's.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  void Reset() override;
  // Blanks separate fields; a quoted field runs to the quote before a
  // blank or the line's end ('' reads "-"); "[time date]" gives two fields
  // (a time's AM or PM stays with it).
  void Split(std::string_view line) override;
  // Assembles the line's message and hands its recipients to the cache;
  // never a hit of its own. A line of 9 fields or fewer fails.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return Field(1); }

  // The recipients' hits waiting to be handed out.
  const TSMTPHitCache& Cache() const { return *cache_; }

  // The classification becomes the hits' category (the loader's Profile).
  bool ClassificationAsCategory() const { return classification_as_category_; }
  void SetClassificationAsCategory(bool on) { classification_as_category_ = on; }

 protected:
  ~TMailSweeperFormat() override;

 private:
  void FillMessage(TSMTPHit& message);
  void ReadTrailingFields(TSMTPHit& message);

  TRef<TSMTPHitManager> messages_;
  TRef<TSMTPHitCache> cache_;
  bool classification_as_category_ = false;
  std::string subject_;
};

class TMailSweeper5Format : public TIndexFormat {
  ADV_CLASS(TMailSweeper5Format, TIndexFormat)
  ADV_FORMAT_NAME("MailSweeper 5")

  // Date 0, Time 0, User 2, Status 3, SourceSize 4, Site 5, Resource 6.
  TMailSweeper5Format();

  // The head holds a tab followed by "Scenarios".
  static bool Recognise(std::string_view head);

  // The size is bytes out for an outgoing message ("Scenarios|Outgoing" in
  // field 1), else bytes in.
  bool GetSizes(THit& hit) override;
  // The date before the Date field's first blank, the time after it, with
  // the offset.
  TDateTime GetDateTime() override;
  int GetStatus() override;
  int GetProtocol() override;
  // The classification (the Status field).
  std::string_view GetProfile() override;

 protected:
  ~TMailSweeper5Format() override = default;
};

class TMIMESweeperForSMTP51Format : public TMailSweeper5Format {
  ADV_CLASS(TMIMESweeperForSMTP51Format, TMailSweeper5Format)
  ADV_FORMAT_NAME("MIMESweeper for SMTP 5.1")

 protected:
  ~TMIMESweeperForSMTP51Format() override = default;
};

class TWebSweeperFormat : public TNetscapeFormat {
  ADV_CLASS(TWebSweeperFormat, TNetscapeFormat)
  ADV_FORMAT_NAME("WebSweeper")

  // The head holds "#!PARAMETER", or its text after the third blank begins
  // with "[".
  static bool Recognise(std::string_view head);

 protected:
  ~TWebSweeperFormat() override = default;
};

class TWebSweeper4Format : public TFieldFormat {
  ADV_CLASS(TWebSweeper4Format, TFieldFormat)
  ADV_FORMAT_NAME("WebSweeper 4")

  TWebSweeper4Format();

  static bool Recognise(std::string_view /*head*/) { return true; }

  void Open() override;
  // A request line is kept under its transaction id; its response line
  // gives the hit. A line of fewer than 5 fields fails.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return Field(0); }

  // The loader's table (PrepareFormat); a format alone keeps its own.
  void Lend(TWebSweeperTable* table);
  TWebSweeperTable& Table() { return *table_; }

 protected:
  ~TWebSweeper4Format() override = default;

 private:
  void Remember(std::string_view id, std::string_view request);
  void BuildHit(THit& hit);

  TRef<TWebSweeperTable> table_;
  std::string request_;
  bool warned_full_ = false;
};

// The W3C-style logs of the family: the "#Fields:" line is read with blank
// separators, the data with tabs.
class TMIMESweeperW3CFormat : public TCommonFormat {
  ADV_CLASS(TMIMESweeperW3CFormat, TCommonFormat)

  TMIMESweeperW3CFormat();

  bool ParseHeader(std::string_view line) override;
  // The inherited mapping, then tabs separate again.
  void MapFields(const THeaderNames& names) override;

 protected:
  ~TMIMESweeperW3CFormat() override = default;
};

class TMIMESweeperForWebFormat : public TMIMESweeperW3CFormat {
  ADV_CLASS(TMIMESweeperForWebFormat, TMIMESweeperW3CFormat)
  ADV_FORMAT_NAME("MIMESweeper For Web")

  // The head holds "MIMEsweeper for Web".
  static bool Recognise(std::string_view head);

  // "#Start-Date:" and "#End-Date:" lines are understood too.
  bool ParseHeader(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  bool CheckSoftware(std::string_view line) override;
  // The user without double quotes; the client's address for "-".
  std::string_view GetUser() override;
  // A resource that is no "http://" URL is a tunnel "host:port": port 443
  // gives a Secure Web hit to the host, any other port no hit.
  bool GetSiteDetails(THit& hit) override;

 protected:
  ~TMIMESweeperForWebFormat() override = default;
};

class TMIMESweeperWebApplianceFormat : public TMIMESweeperW3CFormat {
  ADV_CLASS(TMIMESweeperWebApplianceFormat, TMIMESweeperW3CFormat)
  ADV_FORMAT_NAME("MIMESweeper Web Appliance")

  // The head holds "MIMEsweeper Web Appliance".
  static bool Recognise(std::string_view head);

  void GetHeaderNames(THeaderNames& names) override;
  bool CheckSoftware(std::string_view line) override;
  // The user and the category without double quotes.
  std::string_view GetUser() override;
  std::string_view GetProfile() override;

 protected:
  ~TMIMESweeperWebApplianceFormat() override = default;
};

class TMIMESweeperWebApplianceNoHeaderFormat : public TIndexFormat {
  ADV_CLASS(TMIMESweeperWebApplianceNoHeaderFormat, TIndexFormat)
  ADV_FORMAT_NAME("MIMESweeper Web Appliance (No Header)")

  // Date 0, Time 1, Status 2, StatusCode 2, SourceSize 4, User IP 5,
  // Site IP 7, Profile 8, User 9, Resource 10.
  TMIMESweeperWebApplianceNoHeaderFormat();

  // The head does not hold "MIMEsweeper".
  static bool Recognise(std::string_view head);

  std::string_view GetUser() override;
  std::string_view GetProfile() override;

 protected:
  ~TMIMESweeperWebApplianceNoHeaderFormat() override = default;
};
