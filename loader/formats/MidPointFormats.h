#pragma once

// The MidPoint gateway's free-text event log. A date record gives the day of
// the lines after it (which begin with a time only), a line with a field
// "Version" how its requests read; HTTP requests wait in tables for their
// result lines, and received or accepted mails for their retrieval or
// sending, each joined into one hit there.
//
// The last date record and the last version line read are kept with the
// input (as its resume date and fields), so that a later run reads on from
// where the last one stopped with the day and version it had.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/MailAssembly.h"

class THit;
class TStreamInput;

// A table of texts by key that keeps at most a capacity of entries: a
// request or mail whose answer never comes is dropped, oldest first, rather
// than kept for the rest of the import.
class TMidPointTable {
 public:
  // Told the key of every entry dropped for want of room.
  template <class Dropped>
  void Put(std::string_view key, std::string_view value, int32_t capacity, Dropped dropped) {
    auto at = entries_.find(key);
    if (at != entries_.end()) {
      at->second.assign(value);
      return;
    }
    order_.MakeRoom(
        capacity, [this] { return static_cast<int32_t>(entries_.size()); },
        [this](const std::string& open) { return entries_.find(open) != entries_.end(); },
        [this, &dropped](const std::string& oldest) {
          dropped(oldest);
          entries_.erase(entries_.find(oldest));
        });
    order_.Opened(key);
    if (spare_.empty()) {
      entries_.emplace(std::string(key), std::string(value));
      return;
    }
    auto node = std::move(spare_.back());
    spare_.pop_back();
    node.key().assign(key);
    node.mapped().assign(value);
    entries_.insert(std::move(node));
  }
  // The value of `key` into `value`, the entry removed; false when absent.
  bool Take(std::string_view key, std::string& value);
  bool Contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  void Clear();

 private:
  struct TKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  using TEntries = std::unordered_map<std::string, std::string, TKeyHash, std::equal_to<>>;
  TEntries entries_;
  // Entries taken out, kept to hold the next ones (their texts' room reused).
  std::vector<TEntries::node_type> spare_;
  TOpenOrder order_;
};

class TMidPointFormat : public TFieldFormat {
  ADV_CLASS(TMidPointFormat, TFieldFormat)
  ADV_FORMAT_NAME("MidPoint")

  // The entries each table keeps at most.
  static constexpr int32_t kDefaultCapacity = 100000;

  TMidPointFormat();

  // Opens reading; the entries dropped at the cap are told once an import.
  void Open() override;
  // Date records, HTTP requests and results, mail receptions, retrievals,
  // acceptances and sendings; a line that needs the day before any date
  // record warns "Log records found before the date record." (level 2).
  // Times are taken less the loader's offset.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The day of the last date record is forgotten, and so are the requests
  // and mails still waiting: the input is read again from its start.
  void Reset() override;
  // Base; reading on where the last import stopped, the day and version
  // come from the lines the input kept (an input stored before they were
  // kept reads its log up to there once to find them).
  void SkipHeader() override;

  const std::string& Version() const { return version_; }
  bool DateKnown() const { return date_known_; }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }
  int32_t WaitingRequests() const { return urls_.Count(); }
  int32_t WaitingMails() const { return received_.Count() + accepted_.Count(); }

 protected:
  ~TMidPointFormat() override = default;

 private:
  // Field k + offset.
  std::string_view Relative(int k) const { return Field(k + offset_); }
  // Splits the line and finds its offset.
  void SplitLine(std::string_view line);
  // The version named by the split line, if it names one.
  bool ReadVersion();
  // The split line's day; raises for a date that does not read.
  void ReadDateRecord();
  // The day and version from the lines the input keeps; a kept date that
  // does not read gives no day.
  void ApplyKeptLines(const TStreamInput& input);
  // Reads the log from its top up to `resume_at` for the last version line
  // and date record, which the input keeps from then on.
  void FindKeptLinesBefore(TStreamInput& input, int64_t resume_at);
  TDateTime LineTime();
  bool ReadResult(THit& hit);
  bool ReadMail(THit& hit);
  bool ReadRequest(THit& hit);
  bool MailHit(TMidPointTable& table, std::string_view method, std::string_view site, THit& hit);
  // Bytes in and out from the "bytes" field at or after `from`.
  void ReadBytes(int from, THit& hit);
  void Remember(TMidPointTable& table, std::string_view what, std::string_view key,
                std::string_view value);
  bool WarnWithoutDate();

  int offset_ = 0;
  std::string date_text_;
  TDateTime day_ = 0;
  bool date_known_ = false;
  std::string version_;
  TMidPointTable urls_;
  TMidPointTable methods_;
  TMidPointTable received_;
  TMidPointTable accepted_;
  int32_t capacity_ = kDefaultCapacity;
  // Entries dropped at the cap in this import.
  int64_t dropped_ = 0;
  // Reused line after line.
  std::string value_;
  std::string method_;
  std::string user_;
  std::string unspecified_;
};
