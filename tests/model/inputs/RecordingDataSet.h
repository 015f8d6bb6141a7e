#pragma once

// A data set that records every statement with its parameters and answers
// with rows the test scripts per statement text; installed for the life of
// the object.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/inputs/DataSets.h"

namespace sql_testing {

using TRow = std::map<std::string, std::string>;

struct TRecording {
  std::vector<std::string> statements;  // "command | param | param"
  std::map<std::string, std::vector<TRow>> answers;  // by command text
  std::vector<std::string> connections;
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
  TRecording& recording_;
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
