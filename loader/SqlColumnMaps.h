#pragma once

// The predefined column maps of the database loaders: the tables of two
// proxy and firewall generations, a filtering proxy, a reporting view and
// the audit tables of a border manager. Each names its columns in its
// constructor and recognises its table by the columns it has, or by name.

#include "loader/SqlFormats.h"

class TSQLISAFormat : public TSQLFormat {
  ADV_CLASS(TSQLISAFormat, TSQLFormat)
  ADV_FORMAT_NAME("Microsoft ISA SQL")
  TSQLISAFormat();
  // Has "rule#1" and "rule#2".
  bool RecogniseTable(TSQLTable& table) override;
};

class TSQLProxyFormat : public TSQLISAFormat {
  ADV_CLASS(TSQLProxyFormat, TSQLISAFormat)
  ADV_FORMAT_NAME("Microsoft Proxy SQL")
  TSQLProxyFormat();
  // Has neither "rule#1" nor "rule#2".
  bool RecogniseTable(TSQLTable& table) override;
};

class TSQLTrendFormat : public TSQLProxyFormat {
  ADV_CLASS(TSQLTrendFormat, TSQLProxyFormat)
  ADV_FORMAT_NAME("Trend IWSS SQL")
  TSQLTrendFormat();
  // Has "Profile" and no "Disposition".
  bool RecogniseTable(TSQLTable& table) override;
  // Negative sizes read 0.
  int64_t GetSourceSize() override;
  // Successful when Status holds NULL, else blocked (also without it).
  int GetStatus() override;
  int GetStatusCode() override { return 0; }
};

class TSqlWebsenseFormat : public TSQLProxyFormat {
  ADV_CLASS(TSqlWebsenseFormat, TSQLProxyFormat)
  ADV_FORMAT_NAME("WebSense SQL")
  TSqlWebsenseFormat();
  // Named exactly "[dbo].[WebSenseHitView]".
  bool RecogniseTable(TSQLTable& table) override;
  // The Disposition value itself.
  int GetStatus() override;
  // Dotted with a ".", else a decimal number whose low 32 bits are the
  // address; any other text (the empty one too) raises EConvertError.
  uint32_t ParseIP(std::string_view text) override;
  std::string_view GetProfile() override;
};

// The base of the 2004 sets (not registered).
class TSqlIsa2004Format : public TSQLFormat {
  ADV_CLASS(TSqlIsa2004Format, TSQLFormat)
  TSqlIsa2004Format();
};

class TSqlIsa2004WebFormat : public TSqlIsa2004Format {
  ADV_CLASS(TSqlIsa2004WebFormat, TSqlIsa2004Format)
  TSqlIsa2004WebFormat();
  // Addresses are integer columns.
  uint32_t GetUserIP() override;
  uint32_t GetSiteIP() override;
  // From the status code; cached when the object came from a cache.
  int GetStatus() override;

 protected:
  virtual bool IsCachedSource();
};

class TSqlIsa2004FwsFormat : public TSqlIsa2004Format {
  ADV_CLASS(TSqlIsa2004FwsFormat, TSqlIsa2004Format)
  TSqlIsa2004FwsFormat();
  uint32_t GetUserIP() override;
  uint32_t GetSiteIP() override;
};

class TSqlIsa2004EEWeb : public TSqlIsa2004WebFormat {
  ADV_CLASS(TSqlIsa2004EEWeb, TSqlIsa2004WebFormat)
  ADV_FORMAT_NAME("ISA 2004 Enterprise Proxy")
  bool RecogniseTable(TSQLTable& table) override;
};

class TSqlIsa2004EEFws : public TSqlIsa2004FwsFormat {
  ADV_CLASS(TSqlIsa2004EEFws, TSqlIsa2004FwsFormat)
  ADV_FORMAT_NAME("ISA 2004 Enterprise Firewall")
  bool RecogniseTable(TSQLTable& table) override;
};

class TSqlIsa2004SEWeb : public TSqlIsa2004WebFormat {
  ADV_CLASS(TSqlIsa2004SEWeb, TSqlIsa2004WebFormat)
  ADV_FORMAT_NAME("ISA 2004 Standard Proxy")
  TSqlIsa2004SEWeb();
  bool RecogniseTable(TSQLTable& table) override;
  // Dotted texts.
  uint32_t GetUserIP() override;
  uint32_t GetSiteIP() override;

 protected:
  bool IsCachedSource() override;
};

class TSqlIsa2004SEFws : public TSqlIsa2004FwsFormat {
  ADV_CLASS(TSqlIsa2004SEFws, TSqlIsa2004FwsFormat)
  ADV_FORMAT_NAME("ISA 2004 Standard Firewall")
  TSqlIsa2004SEFws();
  bool RecogniseTable(TSQLTable& table) override;
  // "-" reads as empty.
  std::string_view GetUser() override;
  // Address and port from "Source" and "Destination" ("address:port"); no
  // hit for a table lacking the user, source or destination column.
  bool GetAddresses(THit& hit) override;
  int GetProtocol() override;
};

class TSqlIsa2004SEWebMsde : public TSqlIsa2004WebFormat {
  ADV_CLASS(TSqlIsa2004SEWebMsde, TSqlIsa2004WebFormat)
  ADV_FORMAT_NAME("ISA 2004 Standard Proxy (MSDE)")
  bool RecogniseTable(TSQLTable& table) override;
};

class TSqlIsa2004SEFwsMsde : public TSqlIsa2004FwsFormat {
  ADV_CLASS(TSqlIsa2004SEFwsMsde, TSqlIsa2004FwsFormat)
  ADV_FORMAT_NAME("ISA 2004 Standard Firewall (MSDE)")
  bool RecogniseTable(TSQLTable& table) override;
};

class TNsureFormat : public TSQLFormat {
  ADV_CLASS(TNsureFormat, TSQLFormat)
  TNsureFormat();
  // Has "Signature".
  bool RecogniseTable(TSQLTable& table) override;
  // "ClientTimestamp" as Unix seconds, with the time offset.
  TDateTime GetDateTime() override;
};

class TNsureBMCommonFormat : public TNsureFormat {
  ADV_CLASS(TNsureBMCommonFormat, TNsureFormat)
  ADV_FORMAT_NAME("Nsure NBM Common")
  TNsureBMCommonFormat();
};

class TNsureBMExtendedFormat : public TNsureFormat {
  ADV_CLASS(TNsureBMExtendedFormat, TNsureFormat)
  ADV_FORMAT_NAME("Nsure NBM Extended")
  TNsureBMExtendedFormat();
  // Cached when "Value1" is 1.
  int GetStatus() override;
};
