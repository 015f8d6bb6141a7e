#pragma once

// The loaders of database tables. TBaseSQLLoader keeps one format per table
// name, chosen by the table's columns or name (or the default format,
// untested), and gives it the user's column names and the timestamp column.
// TSqlLoader reads the tables of Microsoft SQL Server, TNsureLoader the
// audit tables kept in MySQL.
//
// Stored form (tagged filer), in order: "Timezone" string (TLoader), "Hash"
// object (TFormatHash, table names only), the 21 column names as strings
// under the SQL attribute names (SqlFormats.h), "Default" string,
// "TimeStamp" string, "DefaultFields" boolean. An older loader has, after
// "Hash", an 84-byte binary "Fields" block in place of the names, which is
// read and passed over, and no "DefaultFields" (read only when a boolean
// comes next).
//
// While "DefaultFields" is true the column names are not applied: every map
// keeps its own. One import at a time.

#include <map>
#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/FormatHashes.h"
#include "loader/SqlFormats.h"
#include "model/loaders/Loaders.h"

class TSQLTable;

class TSQLFormatClasses : public TFormatClasses {
  ADV_CLASS(TSQLFormatClasses, TFormatClasses)
};

class TBaseSQLLoader : public TLoader {
  ADV_CLASS(TBaseSQLLoader, TLoader)

  TBaseSQLLoader();

  TFormatHash& Hash() const { return *hash_; }
  TSQLFormatClasses& FormatClasses() const { return *format_classes_; }
  const TSqlColumnNames& ColumnNames() const { return column_names_; }
  // Copies the names into the loader.
  void SetColumnNames(const TSqlColumnNames& names) { column_names_ = names; }
  // Each name that differs (exactly) from the loader's replaces it and
  // clears DefaultFields: what a settings form calls on an edit.
  void UpdateColumnNames(const TSqlColumnNames& names);
  // One name by attribute, as UpdateColumnNames.
  void UpdateColumnName(int attribute, std::string_view name);
  bool DefaultFields() const { return default_fields_; }
  void SetDefaultFields(bool use_defaults) { default_fields_ = use_defaults; }
  // The display name of the format used untested; empty for none.
  const std::string& DefaultFormat() const { return default_format_; }
  void SetDefaultFormat(std::string_view name) { default_format_.assign(name); }
  const std::string& TimestampField() const { return timestamp_field_; }
  void SetTimestampField(std::string_view field) { timestamp_field_.assign(field); }

  // TSQLTable or a descendant, by class name.
  bool Accepts(const TAdvClassInfo& input_class) const override;
  // The table's format, chosen on first use and kept per table name, with
  // the table set and the loader's settings applied; none when no map fits
  // (asked again next time).
  TFormat* FormatFor(TInput& input) override;
  // A new format for the table: the default format untested; the only
  // class; else the first class, in registration order, that recognises the
  // table. None when none does. Raises ELoader "No formats are registered
  // with this loader." (method "Format").
  virtual TRef<TSQLFormat> DetectFormat(TSQLTable& table);
  // The time offset; the column names unless DefaultFields; the timestamp
  // column always (an empty one too).
  void PrepareFormat(TFormat& format) override;
  void RegisterFormat(const TFormatClass& format_class);
  template <class T>
  void RegisterFormat() {
    RegisterFormat(FormatClassOf<T>());
  }
  // The format table forgotten.
  void Reset() override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TBaseSQLLoader() override;

 private:
  TRef<TFormatHash> hash_;
  TRef<TSQLFormatClasses> format_classes_;
  // The formats of the table names in the hash (the hash keeps the names).
  std::map<std::string, TRef<TSQLFormat>> formats_;
  TSqlColumnNames column_names_;
  bool default_fields_ = true;
  std::string default_format_;
  std::string timestamp_field_;
};

class TSqlLoader : public TBaseSQLLoader {
  ADV_CLASS(TSqlLoader, TBaseSQLLoader)
  TSqlLoader();
  void GetFormatName(std::string& name) const override { name = "Microsoft SQL Loader"; }
  void GetDescription(std::string& text) const override { text = "Microsoft SQL"; }

 protected:
  ~TSqlLoader() override = default;
};

class TNsureLoader : public TBaseSQLLoader {
  ADV_CLASS(TNsureLoader, TBaseSQLLoader)
  TNsureLoader();
  void GetFormatName(std::string& name) const override { name = "Novell Nsure Audit (MySQL)"; }
  void GetDescription(std::string& text) const override { text = "Novell BorderManager"; }

 protected:
  ~TNsureLoader() override = default;
};
