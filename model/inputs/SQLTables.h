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
#include <string>

#include "model/inputs/Inputs.h"

class TDbLayer;

class TSQLTable : public TInput {
  ADV_CLASS(TSQLTable, TInput)

  TSQLTable();

  const std::string& Fields() const { return fields_; }
  void SetFields(std::string_view fields) { fields_.assign(fields); }
  const std::string& TimestampField() const { return timestamp_field_; }
  void SetTimestampField(std::string_view field) { timestamp_field_.assign(field); }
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
  double GetModified() const override { return modified_; }
  void GetKind(std::string& text) const override { text = "Table"; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  std::string fields_ = "*";
  std::string timestamp_field_;
  double modified_ = -1;
  int64_t rows_ = 0;
  int64_t size_ = 0;
  int64_t position_ = 0;
  std::string last_row_;
  int32_t bytes_per_row_ = 0;
};

class TSQLTables : public TInputs {
  ADV_CLASS(TSQLTables, TInputs)
};

// A database time text ("yyyy-mm-dd hh:nn:ss[.fff]", the time optional) as
// a date-time; -1 when it is not one.
double SqlTextToDateTime(std::string_view text);
