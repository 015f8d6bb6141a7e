#pragma once

// Wingate's proxy log, fields separated by tabs:
//   date  client  user  connection  kind  request-or-bytes ... duration
// A connection announces its request on a "Requested" line and reports its
// traffic on a later "Traffic" line (bytes in columns 5 to 8, the duration
// as "1.5s" in column 9); an "Error" line between them marks the request
// failed. A log whose first line has only four fields lacks the user
// column: every later column stands one place to the left.
//
// The requests waiting for their traffic are the loader's table
// (connection id to a status byte, 0 or 1, and the request), kept between
// imports; it holds at most PendingCapacity requests, the oldest forgotten
// first, its entries recycled.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvStringMatches.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TWingateFormat : public TFieldFormat {
  ADV_CLASS(TWingateFormat, TFieldFormat)
  ADV_FORMAT_NAME("Wingate")

  static constexpr int32_t kDefaultPendingCapacity = 65536;

  TWingateFormat();

  // Copies the Traffic flag.
  void Assign(const TAdvObject* source) override;
  // The first line's field count is read anew; one warning of forgotten
  // requests per reading.
  void Open() override;
  // The input's first line decides the columns (four fields: no user
  // column), whatever line reading starts at. No line is a header.
  bool IsHeaderLine(std::string_view line, int32_t line_number) override;
  // A line of fewer than 2 fields, unless it begins "Caught exception",
  // fails with "Found only %d fields, was expecting %d.".
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override;

  // The loader's table and flags (PrepareFormat); a format alone keeps a
  // table of its own.
  void Lend(TAdvStringMatch* table, bool traffic, bool use_internal);
  TAdvStringMatch& Table() { return *table_; }
  bool Traffic() const { return traffic_; }
  void SetTraffic(bool traffic) { traffic_ = traffic; }
  bool UseInternal() const { return use_internal_; }
  void SetUseInternal(bool use_internal) { use_internal_ = use_internal; }
  int32_t PendingCapacity() const { return capacity_; }
  // At least 1.
  void SetPendingCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }
  // Whether the columns stand one place to the left.
  bool Shifted() const { return shifted_; }

 protected:
  ~TWingateFormat() override = default;

 private:
  // Column positions, shifted or not.
  int UserColumn() const { return shifted_ ? 1 : 2; }
  int ConnectionColumn() const { return shifted_ ? 2 : 3; }
  int KindColumn() const { return shifted_ ? 3 : 4; }
  int RequestColumn() const { return shifted_ ? 4 : 5; }
  int BytesColumn() const { return shifted_ ? 4 : 5; }
  int DurationColumn() const { return shifted_ ? 8 : 9; }

  // The hit of a request (status 0 Successful, 1 Failed) on this line's
  // date, user and client.
  void BuildHit(char status, std::string_view request, THit& hit);
  // Sets the destination of a request that is no URL.
  void ApplyOtherRequest(std::string_view request, THit& hit);
  void ApplyNatRequest(std::string_view rule, THit& hit);
  // Keeps the request until its traffic is read.
  void Remember(std::string_view connection, std::string_view request);
  // Below the cap: the oldest requests are forgotten (one warning).
  void MakeRoom();
  void Forget(int32_t index);
  void Recycle(TMatchItem&& item);
  // The connection ids in the order they were requested, a ring; ids that
  // left the table are passed over and swept out when they outnumber it.
  void PushOrder(std::string_view connection);
  void SweepOrder();

  TRef<TAdvStringMatch> table_;
  bool traffic_ = true;
  bool use_internal_ = false;
  bool first_line_ = true;
  bool shifted_ = false;
  int32_t capacity_ = kDefaultPendingCapacity;
  bool warned_full_ = false;
  std::vector<TMatchItem> spare_;
  std::vector<std::string> order_;
  std::size_t order_head_ = 0;
  std::size_t order_used_ = 0;
  std::string scratch_;
  std::string unspecified_;
};
