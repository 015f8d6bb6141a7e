#pragma once

// TSQLFormat: reads the rows of a database table (TSQLTable) as hits. It
// maps 21 hit attributes to column names, selects those the table has, and
// fills a hit from the current row of the table's query. The predefined
// column maps (SqlColumnMaps.h) set the names and differ in a few readings.
//
// Stored form (tagged filer): the 21 column names under the attribute names
// below, "Empty" string (the empty-value marker), "TimeStamp" string (the
// column that orders the rows in time).
//
// Values are read as views into the query's row buffers: a row is read
// without allocating.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "loader/DateParsers.h"
#include "loader/FormatClasses.h"
#include "model/loaders/Formats.h"

class TSQLTable;

// The SQL attributes, in stored order.
enum TSqlAttribute : int {
  kSqlDate = 0,
  kSqlTime,
  kSqlUser,
  kSqlUserIP,
  kSqlUserPort,
  kSqlSite,
  kSqlSiteIP,
  kSqlSitePort,
  kSqlResource,
  kSqlQuery,
  kSqlSourceSize,
  kSqlDestinationSize,
  kSqlDuration,
  kSqlStatus,
  kSqlCached,
  kSqlProtocol,
  kSqlMethod,
  kSqlProfile,
  kSqlAgent,
  kSqlReferer,
  kSqlStatusCode,
};
inline constexpr int kSqlAttributeCount = 21;
// The attributes' stored names.
extern const std::array<const char*, kSqlAttributeCount> kSqlAttributeNames;

using TSqlColumnNames = std::array<std::string, kSqlAttributeCount>;

class TSQLFormat : public TFormat {
  ADV_CLASS(TSQLFormat, TFormat)
  ADV_FORMAT_NAME("SQL Format")

  TSQLFormat();

  TSQLTable* Table() const { return table_; }
  void SetTable(TSQLTable* table) { table_ = table; }
  const TSqlColumnNames& ColumnNames() const { return column_names_; }
  void SetColumnName(int attribute, std::string_view name) {
    column_names_[static_cast<std::size_t>(attribute)].assign(name);
  }
  const std::string& EmptyValue() const { return empty_; }
  void SetEmptyValue(std::string_view marker) { empty_.assign(marker); }
  const std::string& TimestampColumn() const { return timestamp_column_; }
  void SetTimestampColumn(std::string_view name) { timestamp_column_.assign(name); }
  TDateParser& DateParser() const { return *parser_; }

  // PrepareQuery, the position (StartPosition) and each attribute's column
  // found in the query.
  void Open() override;
  void Close() override;
  void Reset() override;
  void Commit() override;
  void Resume() override;
  bool More() override;
  // The row's failure as an issue of the table (no positions).
  void RecordException(const std::exception& failure) override;
  void GetUnspecified(std::string& text) const override { text.clear(); }
  // See the class comment; the table moves to its next row also when the
  // row raises. False for a row that gives no hit.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;

  // Not empty and not the empty-value marker (ignoring case).
  virtual bool IsPresent(std::string_view text) const;
  // The table has the attribute's column.
  virtual bool HasColumn(int attribute) const;
  // Site details, then user details; false for a row without a hit.
  virtual bool GetAddresses(THit& hit);
  virtual bool GetUserDetails(THit& hit);
  virtual bool GetSiteDetails(THit& hit);
  virtual void GetSizes(THit& hit);
  // 1 (Failed) for 400 and above or 1 to 99, else 0.
  virtual int StatusFromCode(int64_t code);
  // The protocol word table; any text beginning with "pop" is mail.
  virtual int ProtocolFromText(std::string_view text);
  // Dotted IPv4 (0 when it is none).
  virtual uint32_t ParseIP(std::string_view text);
  virtual TDateTime GetDateTime();
  virtual TDateTime GetDate();
  virtual TDateTime GetTime();
  virtual int GetStatus();
  virtual int GetProtocol();
  virtual std::string_view GetAgent();
  virtual std::string_view GetReferer();
  virtual std::string_view GetProfile();
  virtual std::string_view GetUser();
  virtual uint32_t GetUserIP();
  virtual int GetUserPort();
  virtual int64_t GetSourceSize();
  virtual int64_t GetDestinationSize();
  virtual int64_t GetDuration();
  virtual std::string_view GetSite();
  virtual uint32_t GetSiteIP();
  virtual int GetSitePort();
  virtual std::string_view GetResource();
  virtual std::string_view GetQuery();
  virtual int GetStatusCode();
  virtual std::string_view GetHTTPMethod();
  // Resume when the table has hits or rows read, else Reset.
  virtual void StartPosition();
  // Whether this column map fits the table; false here.
  virtual bool RecogniseTable(TSQLTable& table);
  // Each name given that is not empty and differs (ignoring case) from the
  // current one replaces it.
  virtual void SetColumnNames(const TSqlColumnNames& names);
  // The table's select list and timestamp field set; the query run.
  virtual void PrepareQuery();
  // An issue of the table with that text and level.
  virtual void Warning(std::string_view message, int32_t level);
  // The column names that are not empty and that the table has, joined by
  // ","; raises "This table contains no useable fields." without one.
  virtual std::string GetFieldList();

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TSQLFormat() override;

  // The query's column number of an attribute; -1 when absent.
  int ColumnOf(int attribute) const { return columns_[static_cast<std::size_t>(attribute)]; }
  bool IsNull(int attribute) const;
  // The attribute's value as text (empty when absent or NULL), as it is and
  // without blanks at either end. While a row is read (ReadHitCounted), the
  // views taken once for the row.
  std::string_view Raw(int attribute) const;
  std::string_view Trimmed(int attribute) const;
  // The value as an integer: 0 when absent, NULL or no number.
  int64_t Integer(int attribute) const;
  // The trimmed text, or the marker when absent.
  std::string_view TextOrMarker(int attribute) const;
  // A date or time column by its kind; -1 when absent.
  TDateTime ColumnDateTime(int attribute);

 private:
  // Takes the views of the current row's values.
  void LoadRow();
  // ReadHitCounted's reading of the current row, which may raise.
  bool ReadRow(THit& hit, int64_t& bytes);
  // The table on to its next row; a failure to fetch it becomes an issue of
  // the table and ends the reading.
  void MoveToNextRow();

  TSqlColumnNames column_names_;
  std::array<std::string_view, kSqlAttributeCount> values_{};
  bool row_loaded_ = false;
  std::array<int, kSqlAttributeCount> columns_{};
  TSQLTable* table_ = nullptr;
  std::string empty_;
  std::string timestamp_column_;
  TRef<TDateParser> parser_;
};
