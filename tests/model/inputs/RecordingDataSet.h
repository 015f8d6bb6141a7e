#pragma once

// A data set that records every statement with its parameters and answers
// with rows the test scripts per statement text; installed for the life of
// the object.

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/inputs/DataSets.h"

namespace sql_testing {

using TRow = std::map<std::string, std::string>;
// A value that stands for NULL in a scripted row.
inline const std::string kNull("\0NULL", 5);

// A scripted result's columns in order, with their kinds; without one the
// columns are the first row's names, all text.
struct TColumn {
  std::string name;
  TDataColumnKind kind = TDataColumnKind::Text;
};

struct TRecording {
  std::vector<std::string> statements;  // "command | param | param"
  std::map<std::string, std::vector<TRow>> answers;  // by command text
  std::vector<std::string> connections;
  std::map<std::string, std::vector<TColumn>> columns;  // by command text
};

class TRecordingDataSet : public TDataSet {
 public:
  explicit TRecordingDataSet(TRecording& recording) : recording_(recording) {}
  void Open(const std::string& connection, int32_t /*timeout*/, const std::string& command,
            const std::vector<std::string>& parameters) override {
    std::string line = command;
    for (const std::string& parameter : parameters) line += " | " + parameter;
    recording_.statements.push_back(line);
    recording_.connections.push_back(connection);
    rows_ = recording_.answers[command];
    index_ = -1;
    columns_ = recording_.columns[command];
    if (columns_.empty() && !rows_.empty()) {
      for (const auto& [name, value] : rows_[0]) columns_.push_back({name, TDataColumnKind::Text});
    }
  }
  void OpenCursor(const std::string& connection, int32_t timeout, const std::string& command,
                  const std::vector<std::string>& parameters) override {
    Open(connection, timeout, command, parameters);
  }
  bool NextRow() override { return Next(); }
  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  int ColumnIndex(std::string_view name) const override {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (columns_[i].name.size() == name.size() &&
          std::equal(name.begin(), name.end(), columns_[i].name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
          })) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  const std::string& ColumnName(int column) const override { return columns_.at(column).name; }
  TDataColumnKind ColumnKind(int column) const override { return columns_.at(column).kind; }
  bool IsNull(int column) const override { return CellOf(column) == nullptr; }
  std::string_view Value(int column) const override {
    const std::string* cell = CellOf(column);
    return cell ? std::string_view(*cell) : std::string_view();
  }
  bool Next() override { return ++index_ < static_cast<int>(rows_.size()); }
  bool HasField(std::string_view name) const override {
    return !rows_.empty() && rows_[0].count(std::string(name));
  }
  std::string Field(std::string_view name) override {
    auto found = rows_[index_].find(std::string(name));
    if (found == rows_[index_].end()) throw EDataSet("Field", "no field " + std::string(name));
    return found->second;
  }
  void Close() override {}

 private:
  // The current row's value of a column; none for NULL or a missing value.
  const std::string* CellOf(int column) const {
    const auto found = rows_.at(index_).find(columns_.at(column).name);
    if (found == rows_.at(index_).end() || found->second == kNull) return nullptr;
    return &found->second;
  }

  TRecording& recording_;
  std::vector<TColumn> columns_;
  std::vector<TRow> rows_;
  int index_ = -1;
};

class TRecordingScope {
 public:
  TRecordingScope()
      : saved_(SetDataSetMaker([this] { return std::make_unique<TRecordingDataSet>(recording); })) {}
  ~TRecordingScope() { SetDataSetMaker(saved_); }
  TRecording recording;

 private:
  TDataSetMaker saved_;
};

}  // namespace sql_testing
