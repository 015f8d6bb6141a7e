#pragma once

// The IIS logs: the comma-separated native log, the W3C extended log of the
// web service and the W3C log of the SMTP service (one line per command; a
// message is assembled over a session and gives one hit per recipient).
//
// IIS writes its logs ahead in blocks of NULs: an empty line followed only
// by blanks and NULs marks the end of the data written so far, and the next
// import goes on from there. An empty line with data after it is skipped.

#include <string_view>

#include "loader/CommonFormats.h"
#include "loader/FormatClasses.h"
#include "loader/MailAssembly.h"
#include "loader/formats/MicrosoftProxyFormats.h"

// When the line just read (from `line_start`) was empty and only blanks and NULs follow it, the
// input's data ends at `line_start`: Count and Index go there and the reader
// follows. Answers whether the data ended.
bool EndIISDataAt(TTextFormat& format, int64_t line_start);

// The query of an IIS line: its Query field, none for the empty-value marker.
void TakeIISQuery(TIndexFormat& format, THit& hit);

class TMicrosoftIISNativeFormat : public TMicrosoftProxyFormat {
  ADV_CLASS(TMicrosoftIISNativeFormat, TMicrosoftProxyFormat)
  ADV_FORMAT_NAME("IIS Native")

  TMicrosoftIISNativeFormat();

  static bool Recognise(std::string_view /*head*/) { return true; }

  // The inherited keys; a column map stored before the columns were mapped
  // by the log's own list is mended where it still holds the old columns.
  void Define(TAdvFiler& filer) override;
  // Reading starts over: the data has not ended.
  void Open() override;
  void Reset() override;
  bool More() override;
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  void Split(std::string_view line) override;
  // The query from the parameters column.
  bool GetSiteDetails(THit& hit) override;
  int GetProtocol() override;

 protected:
  ~TMicrosoftIISNativeFormat() override = default;

 private:
  bool data_ended_ = false;
};

class TMicrosoftIISW3CFormat : public TCommonFormat {
  ADV_CLASS(TMicrosoftIISW3CFormat, TCommonFormat)
  ADV_FORMAT_NAME("IIS W3C")

  TMicrosoftIISW3CFormat();

  // Reading starts over: the data has not ended.
  void Open() override;
  void Reset() override;
  bool More() override;
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  // The query; a line naming neither server name nor address has the
  // destination "Server".
  bool GetSiteDetails(THit& hit) override;
  int GetProtocol() override;
  void GetHeaderNames(THeaderNames& names) override;
  // "Microsoft Internet Information" only.
  bool CheckSoftware(std::string_view line) override;
  // "s-port" before "r-port" for the site port; the rest by name.
  void MapFields(const THeaderNames& names) override;

  // This class itself fills from its table, with its own protocol and site.
  bool FillsFromTable() const override;
  uint32_t OwnFillSteps() const override;

 protected:
  ~TMicrosoftIISW3CFormat() override = default;

 private:
  bool data_ended_ = false;
};

// The open SMTP sessions, keyed by client address.
class TIISSMTPHitManager : public TSMTPHitManager {
  ADV_CLASS(TIISSMTPHitManager, TSMTPHitManager)
 protected:
  ~TIISSMTPHitManager() override = default;
};

// Finished messages' recipients waiting to be handed out.
class TIISSMTPHitCache : public TSMTPHitCache {
  ADV_CLASS(TIISSMTPHitCache, TSMTPHitCache)
 protected:
  ~TIISSMTPHitCache() override = default;
};

class TMicrosoftIISSMTPFormat : public TCommonFormat {
  ADV_CLASS(TMicrosoftIISSMTPFormat, TCommonFormat)
  ADV_FORMAT_NAME("IIS SMTP")

  TMicrosoftIISSMTPFormat();

  static bool Recognise(std::string_view head) {
    return head.find("SMTPSVC") != std::string_view::npos;
  }

  // One line per call; then the cache's hits, one per call.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // Follows the session of the line's client; never a hit itself.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Each attribute by its SMTP column name.
  void GetHeaderNames(THeaderNames& names) override;

  TIISSMTPHitManager& Sessions() { return *sessions_; }
  TIISSMTPHitCache& Cache() { return *cache_; }

 protected:
  ~TMicrosoftIISSMTPFormat() override;

 private:
  // Date and Time of the line, without the loader's offset.
  TDateTime LineDateTime();

  TRef<TIISSMTPHitManager> sessions_;
  TRef<TIISSMTPHitCache> cache_;
};
