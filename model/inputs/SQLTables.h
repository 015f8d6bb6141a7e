#pragma once

// A database table read as a log input; a contained input of a TSQLServer or
// a TSqlDatabase, named by the table's name ("[owner].[name]" on Microsoft
// SQL Server, the plain name on MySQL). It remembers the last row read, so
// that a later import reads only the rows added since.
//
// Stored form, after TInput's: "Modified" real (-1 unknown), "Rows" integer
// (int64 when it does not fit), "Size" int64, "Position" int64, "LastRow"
// string ("yyyy-MM-dd hh:nn:ss.zzz").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/inputs/Inputs.h"

class TDataSet;
class TDbLayer;

class TSQLTable : public TInput {
  ADV_CLASS(TSQLTable, TInput)

  static constexpr int32_t kMySqlChunkRows = 10000;

  TSQLTable();
  ~TSQLTable() override;

  // The select list: "*", or column names joined by ",".
  const std::string& Fields() const { return fields_; }
  void SetFields(std::string_view fields);
  const std::string& TimestampField() const { return timestamp_field_; }
  void SetTimestampField(std::string_view field);
  int64_t Rows() const { return rows_; }
  int64_t TableSize() const { return size_; }
  int64_t Position() const { return position_; }
  const std::string& LastRow() const { return last_row_; }
  int32_t BytesPerRow() const { return bytes_per_row_; }
  void SetBytesPerRow(int32_t bytes) { bytes_per_row_ = bytes; }

  // The parent's layer: a server's own, or for a database its host's layer
  // with the database set to the database's name. Raises EInput without one.
  TRef<TDbLayer> ParentLayer() const;
  // Reads the row count and size (failures ignored) and, with a timestamp
  // column, the newest row's time. False when that time cannot be read.
  bool Verify() override;
  // The row position and last row forgotten, the issues cleared.
  void Reset() override;
  // Open for reading, the query text built; the query runs at OpenQuery.
  void Open() override;
  void Close() override;
  // The issues cleared.
  void Commit() override;
  // A table without a timestamp column that gave hits before is not read
  // again (one whose rows read were all issues goes on after them).
  void Resume() override;
  // Runs the row query and stands on the first row not read before (a
  // query that cannot say where the last import stopped, having no last
  // row's time to go on from, passes over the rows read). Raises
  // EDataSet or EInput for a server or login failure.
  void OpenQuery();
  bool IsOpen() const { return open_; }
  // Open, and a row stands.
  bool More() const { return open_ && has_row_; }
  // Notes the row as read (its time as the last row's) and stands on the
  // next row not read before. Raises EDataSet when the next row cannot be
  // fetched (a lost connection, a table dropped between chunks); no row
  // stands then, and the rows read so far stay noted.
  void NextRow();
  // False when the row's timestamp column holds NULL: such a row cannot
  // be placed in time, nor read on from.
  bool RowHasTime() const;
  // The table has the column (ignoring case); its columns are listed once
  // per Open.
  bool HasField(std::string_view name);
  // The open query, standing on the current row; none when closed.
  TDataSet* Query() const { return query_.get(); }
  // The row query as it runs now (text and bound parameters).
  const std::string& QueryText() const { return query_text_; }
  const std::vector<std::string>& QueryParameters() const { return query_parameters_; }
  // Rows read so far of the table's row count (0 without one).
  double GetProgress() const override;
  // The size (or bytes per row times the rows read, without a size) by
  // that fraction.
  int64_t GetUsed() const override;
  int64_t GetSize() const override { return size_; }
  double GetModified() const override { return modified_; }
  void GetKind(std::string& text) const override { text = "Table"; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  // ParentLayer, with a server input's settings given to its layer first.
  TRef<TDbLayer> ConfiguredLayer();
  void BuildQuery();
  void RunQuery();
  // The stand on the next row to read: rows at the last row's time already
  // read are passed over, and a MySQL chunk read to its end is followed by
  // the next one.
  void Advance();
  // The current row's time as "yyyy-MM-dd hh:nn:ss.zzz" (the text as it
  // is when it is no time); empty for NULL or no timestamp column.
  const std::string& CurrentStamp();
  uint64_t CurrentRowHash() const;
  bool ReadsInChunks() const;

  std::string fields_ = "*";
  std::string timestamp_field_;
  double modified_ = -1;
  int64_t rows_ = 0;
  int64_t size_ = 0;
  int64_t position_ = 0;
  std::string last_row_;
  int32_t bytes_per_row_ = 0;
  // The hashes of the rows read whose time is the last row's (a row that
  // came twice, twice), and those the running query has yet to pass over,
  // sorted.
  std::vector<uint64_t> last_row_hashes_;
  std::vector<uint64_t> to_pass_over_;
  std::string stamp_;  // CurrentStamp's text, reused row after row

  bool open_ = false;
  bool has_row_ = false;
  bool mysql_ = false;
  std::unique_ptr<TDataSet> query_;
  std::string connection_;
  int32_t timeout_ = 60;
  std::string query_text_;
  std::vector<std::string> query_parameters_;
  int32_t timestamp_column_ = -1;
  int64_t chunk_rows_ = 0;  // rows the current MySQL chunk has given
  int64_t to_skip_ = 0;     // rows read before that the running query gives again
  int64_t chunk_limit_ = 0;
  bool columns_listed_ = false;
  std::vector<std::string> columns_;
};

class TSQLTables : public TInputs {
  ADV_CLASS(TSQLTables, TInputs)
};

// A database time text ("yyyy-mm-dd hh:nn:ss[.fff]", the time optional) as
// a date-time; -1 when it is not one.
double SqlTextToDateTime(std::string_view text);
// A database time text as "yyyy-MM-dd hh:nn:ss.zzz", its fraction cut (not
// rounded) to milliseconds, without the locale; empty when it is not one.
std::string SqlStampText(std::string_view text);
